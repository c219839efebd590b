/*
 * Starts the whole program against a local nginx and judges the start by the server's access log,
 * the screenshots and the program's own log lines. Serve prepares a site and a server for it, and
 * Start runs a fixture script from the splash scene against that origin. The runs of one test
 * share a data folder, so a later run finds what an earlier one stored; several tests rely on that
 * order, filling the cache first and then stopping the server or starting again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <map>
#include <thread>

#include "app/persistence/LocalDataManager.hpp"
#include "engine/core/Log.hpp"
#include "app/scenes/ScriptRunFixture.hpp"
#include "app/scenes/SampleSite.hpp"
#include "support/BigCatalogue.hpp"
#include "support/NginxServer.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::NginxServer;

// The whole program against Debian's nginx serving the sample content.
class StartUpTest : public testsupport::ScriptRunTest {
protected:
    // Only builds the server; the caller starts it, which lets a test run the program before
    // anything listens. The port must be settled here because the origin goes into the site's
    // documents.
    std::unique_ptr<NginxServer> Serve(int port) {
        const std::string origin = "http://127.0.0.1:" + std::to_string(port);
        auto server = std::make_unique<NginxServer>(testsupport::NginxOptions{.root = testsupport::PrepareSampleSite(folder / "site", origin), .port = port});
        return server;
    }

    int Start(const char* script, const std::string& origin, std::vector<std::string> more = {}) {
        // `more` is a copy, so it can be extended here; the origin goes in front and the caller's
        // own options follow it.
        more.insert(more.begin(), {"--content-origin", origin});
        return Run(WriteScript(script), "Splash", more);
    }

    // Matches the end of the path: "/Version.json" finds one file in whatever folder, ".png" every
    // picture. The log runs on over all starts made against the same server.
    static int Count(const NginxServer& server, const std::string& suffix) {
        int n = 0;
        for (const auto& entry : server.AccessLog()) n += entry.path.ends_with(suffix) ? 1 : 0;
        return n;
    }
};

// A start that goes well says nothing at error level, and the lines that trace the start-up step by
// step stay off the console (they go to the log file).
TEST_F(StartUpTest, AHealthyStartLogsNoErrorAndKeepsItsTraceOffTheConsole) {
    auto server = Serve(testsupport::FreeLoopbackPort());
    ASSERT_TRUE(server->Start()) << server->LastError();
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    // The line arrives as a view, so it is copied into a string to be kept beyond the call.
    const int sink = engine::Log::AddSink([&lines](engine::LogLevel level, std::string_view line) {
        lines.emplace_back(level, std::string(line));
    });
    const int code = Start("start-up.txt", server->Origin());
    // The sink writes into the local `lines`, so it is removed before the ASSERT below can leave
    // the test.
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(code, 0);

    for (const auto& [level, line] : lines) EXPECT_NE(level, engine::LogLevel::Error) << line;
    const std::string trace[] = {"***********************************start**********************",
                                 std::string(39, '@') + "Request-Inter-Ads" + std::string(36, '@'),
                                 "Start Checkpost 1", "Fetching Version...", "Save Successful"};
    for (const std::string& expected : trace) {
        SCOPED_TRACE(expected);
        // Lines are compared whole, down to the number of signs around the text. The first match
        // is the one whose level is checked, and the ASSERT keeps a missing line from being
        // dereferenced.
        const auto found = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.second == expected; });
        ASSERT_NE(found, lines.end());
        EXPECT_EQ(found->first, engine::LogLevel::Debug);
    }
}

TEST_F(StartUpTest, AFirstStartFetchesEverythingAndASecondOnlyTheVersion) {
    auto server = Serve(testsupport::FreeLoopbackPort());
    ASSERT_TRUE(server->Start()) << server->LastError();
    ASSERT_EQ(Start("start-up.txt", server->Origin()), 0);
    // nginx logs a request only after answering it, so the log can lag behind the program's exit.
    server->WaitForRequests("/zp/coloring/JSONs/Version.json", 1);
    EXPECT_EQ(Count(*server, "/Version.json"), 1);
    EXPECT_EQ(Count(*server, "/MainConfig.json"), 1);
    EXPECT_EQ(Count(*server, "/ColoringBook.json"), 1);
    EXPECT_EQ(Count(*server, "/Localization.json"), 1);
    EXPECT_GT(Count(*server, ".png"), 17) << "thumbnails and the free pages' pictures";
    EXPECT_EQ(Count(*server, "/OtherApps.json"), 1);
    // Icons and cards are .png files too, so these ten are part of the picture count above.
    EXPECT_EQ(Count(*server, "-icon.png"), 5) << "the other apps' icons come with the start, once each";
    EXPECT_EQ(Count(*server, "-card.png"), 5);

    // Read before the next start, which runs the same script and writes its screenshots to the
    // same folder.
    auto splash = Shot("splash.png");
    auto menu = Shot("menu.png");
    ASSERT_TRUE(splash && menu);
    EXPECT_TRUE(Near(At(*splash, 100, 540), engine::Color::FromHex(0x4FC3F7))) << "the splash";
    EXPECT_TRUE(Near(At(*menu, 100, 60), engine::Color::FromHex(0x4FC3F7))) << "the main menu's header";
    EXPECT_TRUE(Near(At(*menu, 100, 700), engine::Color::FromHex(0xFFF8E7))) << "and its page";

    // The remote settings are fetched at every start, beside the content.
    auto contentLog = [&] {
        // Takes the log afresh at each call, so the same filter serves before and after the second
        // start.
        auto log = server->AccessLog();
        // Advertisements are the ad networks' traffic, not content.
        std::erase_if(log, [](const auto& entry) {
            return entry.path.ends_with("/RemoteSettings.json") || entry.path.starts_with("/zp/ads/");
        });
        return log;
    };
    const std::size_t before = contentLog().size();
    ASSERT_EQ(Start("start-up.txt", server->Origin()), 0);
    // Two in total, as the first start's request is still in the log.
    server->WaitForRequests("/zp/coloring/JSONs/Version.json", 2);
    const auto log = contentLog();
    ASSERT_EQ(log.size(), before + 1) << "an unchanged version downloads nothing but the version file";
    EXPECT_EQ(log.back().path, "/zp/coloring/JSONs/Version.json");

    // The origin stays the same for the runs below, but nothing answers there any more.
    server->Stop();
    ASSERT_EQ(Start("start-up.txt", server->Origin()), 0) << "a later start without the server uses the cache";

    // Started straight on the menu, the program still finds the stored catalogue: its tiles are
    // there, dark blue on the cream page. The lookup is cleared as a new process would have it.
    wobblo::LocalDataManager::LocateDownloadedFile = nullptr;
    // The server is still stopped, so the tiles can only come from what the first start stored.
    ASSERT_EQ(Run(WriteScript("menu-straight.txt"), "MainMenu", {"--content-origin", server->Origin()}), 0);
    auto straight = Shot("menu.png");
    ASSERT_TRUE(straight);
    // The area is 360 by 110, or 39,600 pixels, so a little over a quarter must be dark. The cream
    // page has full red and never counts as dark.
    EXPECT_GT(DarkPixels(*straight, 140, 780, 500, 890), 10000) << "the first tile of the menu";
}

TEST_F(StartUpTest, AFirstStartWithThousandsOfPagesFetchesEachPictureOnceAndALaterOneNeedsNone) {
    const int port = testsupport::FreeLoopbackPort();
    const std::string origin = "http://127.0.0.1:" + std::to_string(port);
    const fs::path site = testsupport::PrepareSampleSite(folder / "site", origin);
    // Makes 20 * 100 = 2000 pages. It runs after PrepareSampleSite, whose copy overwrites files
    // that are already there. The returned paths have no leading slash, so the check below adds
    // one.
    const auto pictures = testsupport::WriteBigCatalogue(site, origin, {.categories = 20, .pagesPerCategory = 100});
    NginxServer server({.root = site, .port = port});
    ASSERT_TRUE(server.Start()) << server.LastError();
    // The wait only keeps a broken build from hanging.
    std::ofstream(folder / "big.txt") << "wait-for-text \"Pick a picture to colour!\" 300\n";
    ASSERT_EQ(Run(folder / "big.txt", "Splash", {"--content-origin", origin}), 0);

    // nginx logs each answer just after sending it.
    std::map<std::string, int> fetched;
    // Waits at most 100 * 100 ms, or ten seconds, for the log to catch up.
    for (int round = 0; round < 100; ++round) {
        // Every round reads the whole log again, so without this the counts would add up from
        // round to round.
        fetched.clear();
        for (const auto& entry : server.AccessLog())
            if (entry.path.starts_with("/zp/big/")) ++fetched[entry.path];
        // The map's size is the number of different paths, so a picture fetched twice does not end
        // the wait early.
        if (fetched.size() >= pictures.size()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(fetched.size(), pictures.size()) << "every picture of the catalogue came with the first start";
    // A picture missing from the map is inserted with a count of 0 and so fails here by name.
    for (const std::string& picture : pictures) EXPECT_EQ(fetched["/" + picture], 1) << picture;

    server.Stop();
    EXPECT_EQ(Run(folder / "big.txt", "Splash", {"--content-origin", origin}), 0)
        << "a later start without the server has everything it needs";
}

TEST_F(StartUpTest, AServerThatComesBackIsReachedThroughOk) {
    const int port = testsupport::FreeLoopbackPort();
    auto server = Serve(port);
    // A test server stops with the thread that started it, so this one waits until the test is done.
    std::promise<void> done;
    std::thread bringBack([&, finished = done.get_future()] {
        const fs::path ready = folder / "ready-for-server.png";
        // The screenshot is the script's sign that it is ready for the server. After 600 * 50 ms,
        // or 30 seconds, the server starts regardless, so the thread cannot hang here.
        for (int i = 0; i < 600 && !fs::exists(ready); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        server->Start();
        finished.wait();
    });
    const int code = Start("start-offline-then-online.txt", "http://127.0.0.1:" + std::to_string(port));
    // EXPECT and not ASSERT: leaving the test here would destroy a thread that has not been
    // joined, which ends the whole process.
    EXPECT_EQ(code, 0);
    EXPECT_GE(Count(*server, "/Version.json"), 1);
    // Comes after the log is read, since the server stops with its thread, and before the join,
    // which would otherwise wait forever.
    done.set_value();
    bringBack.join();
}

TEST_F(StartUpTest, WithoutNetworkTheFirstStartSaysSoAndKeepsAsking) {
    auto server = Serve(testsupport::FreeLoopbackPort());
    // The server does run, so an empty log shows that the program sent nothing, not that nobody
    // was listening.
    ASSERT_TRUE(server->Start());
    EXPECT_EQ(Start("start-without-network.txt", server->Origin(), {"--offline"}), 0);
    EXPECT_EQ(Count(*server, "/Version.json"), 0) << "nothing goes out while offline";
}

}  // namespace

namespace {

TEST_F(StartUpTest, HttpsContentIsTrustedOnlyThroughTheCaFileSetting) {
    auto certificate = testsupport::TestCertificate::Make(folder, "content");
    const int port = testsupport::FreeLoopbackPort();
    const std::string origin = "https://127.0.0.1:" + std::to_string(port);
    NginxServer server({.root = testsupport::PrepareSampleSite(folder / "site", origin), .tls = certificate, .port = port});
    ASSERT_TRUE(server.Start()) << server.LastError();
    ASSERT_EQ(Start("start-up.txt", origin, {"--ca-file", certificate.certificate.string()}), 0);
    EXPECT_GT(Count(server, ".png"), 17);

    // Without this the second run could start from the content the first one stored.
    fs::remove_all(folder / "data");
    std::ofstream(folder / "untrusted.txt") << "wait-for-text \"Oops!, There seems to be an issue....\" 30\n";
    // Run clears the settings, so the authority given to the first run does not carry over to this
    // one.
    EXPECT_EQ(Run(folder / "untrusted.txt", "Splash", {"--content-origin", origin}), 0)
        << "without the authority the certificate does not verify";
}

}  // namespace
