/*
 * Runs the whole program with scripts that pass the grown-ups' gate, and checks what lies behind
 * it: the settings, the other apps' tiles, the store question and the feedback form. Each test
 * gives one seed both to WriteGateScript, which types the gate's answers into the script, and to
 * the program as gate_seed, so the digits match the questions drawn. The outcome is read from the
 * script's screenshots and, depending on the test, from an nginx log, a recording URL opener or an
 * SMTP server.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/parent/ParentalLockSystem.hpp"
#include "app/scenes/ScriptRunFixture.hpp"
#include "app/scenes/SampleSite.hpp"
#include "app/templates/SceneKit.hpp"
#include "engine/encoding/Base64.hpp"
#include "engine/platform/Application.hpp"
#include "support/NginxServer.hpp"
#include "support/SmtpServer.hpp"

namespace wobblo {
namespace {

namespace fs = std::filesystem;

class ParentAreaProgramTest : public testsupport::ScriptRunTest {
protected:
    // The bottom corner of the first other app's icon on the settings screen, and the step to the next tile.
    static constexpr struct {
        int x, y;
    } kFirstIcon{127, 970};
    // The fourth tile's icon, for example, is sampled at x = 127 + 3 * 256 = 895, on the same y of
    // 970.
    static constexpr int kTileStep = 256;

    // Compares the whole path, so callers give it with its leading slash and folders.
    static int Count(const testsupport::NginxServer& server, const std::string& path) {
        int count = 0;
        for (const auto& entry : server.AccessLog()) count += entry.path == path ? 1 : 0;
        return count;
    }
};

TEST_F(ParentAreaProgramTest, TheSettingsOpenOnlyThroughTheGateThenMusicOffAndOnTheLanguagesAndErasingDownloads) {
    const unsigned seed = 11;
    ASSERT_EQ(Run(WriteGateScript("parent-settings.txt", seed), "MainMenu", {"--virtual-clock", "--offline", "--set", "gate_seed=" + std::to_string(seed)}), 0);
    auto musicOff = Shot("music-off.png");
    ASSERT_TRUE(musicOff);
    // The music pill is grey ("Off"), the sound pill below it still green.
    EXPECT_TRUE(Near(At(*musicOff, 480, 200), engine::Color::FromHex(0xB8B0C4)));
    EXPECT_TRUE(Near(At(*musicOff, 480, 318), scenes::Palette::Grass));
    auto musicOn = Shot("music-on.png");
    ASSERT_TRUE(musicOn);
    EXPECT_TRUE(Near(At(*musicOn, 480, 200), scenes::Palette::Grass)) << "a second tap turns it on again";
    auto back = Shot("back.png");
    ASSERT_TRUE(back);
    EXPECT_TRUE(Near(At(*back, 300, 60), scenes::Palette::Sky)) << "the menu's header is back";
}

TEST_F(ParentAreaProgramTest, OurOtherAppsArriveWithTheContentAndOpenTheirStorePagesOnlyPastTheGate) {
    // The port is chosen before the server exists, because the origin is written into the
    // documents it serves.
    auto served = testsupport::SampleSiteServer(folder / "site");
    testsupport::NginxServer& server = *served;
    ASSERT_TRUE(server.Start()) << server.LastError();
    const std::string origin = server.Origin();
    std::vector<std::string> opened;
    // Records the URL and reports it as opened, so no real store page is opened. The lambda holds
    // a reference to the local `opened`.
    engine::Application::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const unsigned seed = 7;
    const int exitCode = Run(WriteGateScript("parent-other-apps.txt", seed), "Splash",
                             {"--virtual-clock", "--content-origin", origin, "--set", "gate_seed=" + std::to_string(seed)});
    // The opener is reset before the exit code is asserted: a failing ASSERT leaves the test at
    // once, and the opener would then refer to a vector that is gone.
    engine::Application::SetUrlOpener(nullptr);
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(Count(server, "/zp/coloring/JSONs/OtherApps.json"), 1);

    const std::string store = "https://play.google.com/store/apps/details?id=org.wobblo.";
    ASSERT_EQ(opened.size(), 2u) << "the tile after its gate, then the card";
    EXPECT_EQ(opened[0], store + "counting");
    // Only the common prefix is checked, so the card may be showing any of the apps.
    EXPECT_TRUE(opened[1].starts_with(store)) << opened[1];

    auto shot = Shot("other-apps.png");
    ASSERT_TRUE(shot);
    // Each tile shows its app's icon, not its card: the green of the counting beads, the coral of
    // the puzzles, in the bottom corner of each icon.
    EXPECT_TRUE(Near(At(*shot, kFirstIcon.x + 3 * kTileStep, kFirstIcon.y), engine::Color::FromHex(0x6CCB5F)));
    EXPECT_TRUE(Near(At(*shot, kFirstIcon.x, kFirstIcon.y), engine::Color::FromHex(0xFF7A6B)));
    // DarkPixels looks at the red channel alone, so strong blues and greens count as well as ink.
    // The area is 440 by 240, or 105,600 pixels, of which more than 500 must be dark.
    EXPECT_GT(DarkPixels(*shot, 1420, 800, 1860, 1040), 500) << "the card shows an app's picture with its ink outline";
}

TEST_F(ParentAreaProgramTest, TheStoreQuestionMeetsTheFirstGrownUpInTheSettingsOnceAndYesOpensTheStorePage) {
    std::vector<std::string> opened;
    engine::Application::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const unsigned seed = 5;
    // Run clears the settings each time, so both starts need the full options. The same seed also
    // makes the gate draw the same questions in both.
    const std::vector<std::string> options = {"--virtual-clock", "--offline", "--set", "gate_seed=" + std::to_string(seed),
                                              "--set", "app_identifier=org.wobblo.rating.test"};
    // The second start runs on the same data folder, so it is the same installation.
    const int first = Run(WriteGateScript("parent-rating.txt", seed), "MainMenu", options);
    const int second = Run(WriteGateScript("parent-rating-again.txt", seed), "MainMenu", options);
    engine::Application::SetUrlOpener(nullptr);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    // The whole list is compared over both starts, so a second opening in either of them fails.
    EXPECT_EQ(opened, std::vector<std::string>{"https://play.google.com/store/apps/details?id=org.wobblo.rating.test"});
    auto happy = Shot("happy.png");
    ASSERT_TRUE(happy);
    EXPECT_TRUE(Near(At(*happy, 600, 900), scenes::Palette::Grass)) << "the Yes button on the dialog";
}

TEST_F(ParentAreaProgramTest, TheFeedbackFormSendsItsReportToTheSupportAddressOverStartTls) {
    const testsupport::TestCertificate cert = testsupport::TestCertificate::Make(folder / "tls", "smtp");
    testsupport::SmtpServer server(cert, "feedback@wobblo.test", "pa55word");
    ASSERT_TRUE(server.Start()) << server.Log();
    ::setenv("WOBBLO_MAIL_PASSWORD", "pa55word", 1);
    const unsigned seed = 3;
    // The user and the domain are given apart; the sender and the login checked below are the two
    // joined by an @. The port is known only once the server has started.
    const std::vector<std::string> options = {
        "--virtual-clock", "--offline", "--set", "gate_seed=" + std::to_string(seed), "--set", "mail.host=127.0.0.1",
        "--set", "mail.port=" + std::to_string(server.Port()), "--set", "mail.user=feedback", "--set",
        "mail.domain=wobblo.test", "--set", "mail.support_address=support@wobblo.test", "--ca-file",
        cert.certificate.string()};
    ASSERT_EQ(Run(WriteGateScript("parent-feedback.txt", seed), "MainMenu", options), 0);
    // The send runs on a worker and may still be running when the script ends; the quit gives it a
    // moment and then stops it, and the report waits in the outbox. The next start sends it then.
    const fs::path outbox = folder / "data" / "outbox";
    // The existence check comes first because is_empty throws on a missing path.
    if (fs::exists(outbox) && !fs::is_empty(outbox)) {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before Run reads it.
        std::ofstream(folder / "earlier-sent.txt") << "wait-for-text \"Your earlier message was sent.\" 60\n";
        ASSERT_EQ(Run(folder / "earlier-sent.txt", "MainMenu", options), 0);
    }
    ::unsetenv("WOBBLO_MAIL_PASSWORD");
    EXPECT_TRUE(!fs::exists(outbox) || fs::is_empty(outbox));
    const auto messages = server.Messages();
    // Exactly one over both starts: a report delivered by the first and sent again from the outbox
    // would show up as two.
    ASSERT_EQ(messages.size(), 1u) << server.Log();
    EXPECT_EQ(messages[0].from, "feedback@wobblo.test");
    EXPECT_EQ(messages[0].to, std::vector<std::string>{"support@wobblo.test"});
    const std::string& raw = messages[0].content;
    EXPECT_NE(raw.find("\r\nSubject: Wobblo Customer Feedback\r\n"), std::string::npos);
    std::string encoded;
    // The body starts after the first empty line, four characters past the start of its
    // "\r\n\r\n". The line breaks are dropped so that Decode gets one unbroken string.
    for (char c : raw.substr(raw.find("\r\n\r\n") + 4)) if (c != '\r' && c != '\n') encoded += c;
    const auto body = engine::Base64::Decode(encoded);
    ASSERT_TRUE(body);
    const std::string report(body->begin(), body->end());
    // Each part is searched for by itself, so their order is not checked. The device model depends
    // on the machine, so only its label is expected.
    for (const char* part : {"\nRating : 4\n", "What does your child like most?\n  - Colouring pages \n",
                             "Email ID: mia@example.org\n", "Message:\nMore dinosaurs please\n", "Device Model: "}) {
        EXPECT_NE(report.find(part), std::string::npos) << part << " in\n" << report;
    }
    EXPECT_EQ(server.Logins(), "feedback@wobblo.test tls=True\n");
}

}  // namespace
}  // namespace wobblo
