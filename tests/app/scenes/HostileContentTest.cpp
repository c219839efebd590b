#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "app/scenes/SampleSite.hpp"
#include "app/scenes/ScriptRunFixture.hpp"
#include "support/NginxServer.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testsupport::NginxServer;

// How one start of the program ended, as its parent sees it.
struct Outcome {
    bool exited = false;  // false: killed by a signal (a crash)
    int code = -1;
    long peakKilobytes = -1;  // as the program logs it when it stops
};

// Each case plants one defect in the sample catalogue, as a broken or compromised server would.
struct Planted {
    const char* name;
    // Changes the catalogue's text.
    std::function<void(std::string&)> plant;
    // What each start must reach: the main menu, or the stage's failure dialog.
    bool reachesMenu;
};

void ReplaceFirst(std::string& text, const std::string& what, const std::string& with) {
    const std::size_t at = text.find(what);
    ASSERT_NE(at, std::string::npos) << what;
    text.replace(at, what.size(), with);
}

const Planted kPlanted[] = {
    {"ArrayNested100000Deep",
     [](std::string& text) {
         ReplaceFirst(text, "\"Data\": {", "\"Data\": {\"Deep\": " + std::string(100000, '[') + std::string(100000, ']') + ",");
     },
     false},
    {"ItemNameOf160KB",
     [](std::string& text) {
         // The first root tile shows it.
         ReplaceFirst(text, "\"Name\": \"Animals\"", "\"Name\": \"" + std::string(160 * 1024, 'W') + "\"");
     },
     true},
    {"TextOf60MB", [](std::string& text) { ReplaceFirst(text, "\"Tags\": \"", "\"Tags\": \"" + std::string(60 << 20, 'a')); },
     false},
    {"NameThatIsNotUtf8", [](std::string& text) { ReplaceFirst(text, "\"Name\": \"Animals\"", "\"Name\": \"Ani\xff\xfemals\""); },
     true},
};

class HostileContentTest : public testsupport::ScriptRunTest, public ::testing::WithParamInterface<Planted> {
protected:
    // The program itself in a process of its own, so that a crash is seen as one and its memory
    // is its own.
    Outcome Start(const fs::path& script, const std::string& origin, const std::string& data = "data") {
        const std::vector<std::string> args = {WOBBLO_PROGRAM, "--headless", "--virtual-clock", "--data-dir",
                                               (folder / data).string(), "--content-origin", origin,
                                               "--script", script.string()};
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        Outcome outcome;
        if (posix_spawn(&pid, WOBBLO_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0) return outcome;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return outcome;
        outcome.exited = WIFEXITED(status);
        outcome.code = outcome.exited ? WEXITSTATUS(status) : -1;
        // Not the rusage of wait4: Linux carries the parent's peak over into a child across exec.
        const std::string log = Log(data);
        const std::string mark = "wobblo stopped, peak memory ";
        if (const std::size_t at = log.rfind(mark); at != std::string::npos)
            outcome.peakKilobytes = std::strtol(log.c_str() + at + mark.size(), nullptr, 10) * 1024;
        return outcome;
    }

    std::string Log(const std::string& data = "data") {
        std::ifstream in(folder / data / "wobblo.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_P(HostileContentTest, NoStartCrashesAndMemoryStaysBounded) {
    const Planted& planted = GetParam();
    const int port = testsupport::FreeLoopbackPort();
    const fs::path site = testsupport::PrepareSampleSite(folder / "site", "http://127.0.0.1:" + std::to_string(port));
    const fs::path catalogue = site / "zp/coloring/JSONs/ColoringBook.json";
    const fs::path script = folder / "script.txt";
    std::ofstream(script) << (planted.reachesMenu ? "wait-for-text \"Pick a picture to colour!\" 60\nwait 1\n"
                                                  : "wait-for-text \"Oops!, There seems to be an issue....\" 60\n")
                          << "screenshot " << (folder / "shot.png").string() << "\n";
    const fs::path menuScript = folder / "menu.txt";
    std::ofstream(menuScript) << "wait-for-text \"Pick a picture to colour!\" 60\nwait 1\n";

    // What the same program costs on the sound sample: the defect may add little to it.
    long baseline = 0;
    {
        NginxServer clean({.root = site, .port = port});
        ASSERT_TRUE(clean.Start()) << clean.LastError();
        const Outcome outcome = Start(menuScript, clean.Origin(), "clean-data");
        ASSERT_TRUE(outcome.exited && outcome.code == 0 && outcome.peakKilobytes > 0) << Log("clean-data");
        baseline = outcome.peakKilobytes;
    }

    std::string text;
    {
        std::ifstream in(catalogue);
        std::stringstream read;
        read << in.rdbuf();
        text = read.str();
    }
    planted.plant(text);
    std::ofstream(catalogue, std::ios::trunc) << text;
    NginxServer serving({.root = site, .port = port});
    ASSERT_TRUE(serving.Start()) << serving.LastError();

    // The second start reads what the first one stored.
    for (int start = 1; start <= 2; ++start) {
        const Outcome outcome = Start(script, serving.Origin());
        ASSERT_TRUE(outcome.exited) << "start " << start << " crashed";
        EXPECT_EQ(outcome.code, 0) << "start " << start << "\n" << Log();
        if (planted.reachesMenu) {
            // Between the first two tiles, at the height of their titles: only the page's cream.
            auto shot = Shot("shot.png");
            ASSERT_TRUE(shot);
            for (int x = 505; x < 535; x += 5)
                EXPECT_TRUE(Near(At(*shot, x, 841), engine::Color::FromHex(0xFFF8E7))) << "a title ran out of its tile at x " << x;
        }
        // Before, the defects cost 400 MB to over a gigabyte more than the sound sample.
        EXPECT_GT(outcome.peakKilobytes, 0) << "start " << start;
        EXPECT_LT(outcome.peakKilobytes, baseline + 200 * 1024) << "start " << start << ", the sound sample took " << baseline;
    }
    const std::string log = Log();
    EXPECT_EQ(log.find("Batch Download Failed"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Catalogues, HostileContentTest, ::testing::ValuesIn(kPlanted),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
