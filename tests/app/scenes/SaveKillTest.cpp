#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "app/scenes/SampleSite.hpp"
#include "app/scenes/ScriptRunFixture.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "support/NginxServer.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The program killed with SIGKILL while it saves a picture after every stroke: whatever is on
// disk is a whole picture, and the page opens again with one.
class SaveKillTest : public testsupport::ScriptRunTest {
protected:
    fs::path Images() const { return folder / "data" / "Save" / "Image"; }

    // Opens Kitty Cat and paints stroke after stroke, far more than a run lives to finish.
    fs::path PaintingScript() {
        fs::create_directories(folder);
        const fs::path path = folder / "painting.txt";
        std::ofstream script(path);
        script << "wait-for-text \"Pick a picture to colour!\" 30\nwait 0.7\ntap-text \"Animals\"\n"
                  "wait-for-text \"Kitty Cat\" 10\nwait 0.7\ntap-text \"Kitty Cat\"\n"
                  "wait-for-scene \"WobbloColoring\" 30\nwait 1\n";
        for (int i = 0; i < 400; ++i)
            script << "drag " << 500 + (i * 37) % 800 << " " << 300 + (i * 53) % 500 << " " << 600 + (i * 41) % 700
                   << " " << 350 + (i * 29) % 450 << " 0.05\n";
        return path;
    }

    pid_t Spawn(const fs::path& script, const std::string& origin) {
        const std::vector<std::string> args = {WOBBLO_PROGRAM, "--headless", "--virtual-clock", "--data-dir",
                                               (folder / "data").string(), "--content-origin", origin,
                                               "--script", script.string()};
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        return posix_spawn(&pid, WOBBLO_PROGRAM, nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
    }

    // Every file of the image folder that is a saved picture decodes whole.
    void ExpectEveryPictureDecodes(int round) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(Images(), error)) {
            const std::string name = entry.path().filename().string();
            // The pictures' logs lie beside them; their agreement has its own test.
            if (name.starts_with(".") || entry.path().extension() == ".strokes") continue;
            auto bytes = engine::AtomicFile::Read(entry.path());
            ASSERT_TRUE(bytes) << name;
            EXPECT_TRUE(engine::ImageCodec::Decode(*bytes)) << "round " << round << ": " << name;
        }
    }
};

TEST_F(SaveKillTest, KilledWhileSavingLeavesOnlyWholePicturesAndThePageOpensWithOne) {
    if (testsupport::NginxServer::Program().empty()) GTEST_SKIP() << "nginx is not installed";
    auto served = testsupport::SampleSiteServer(folder / "site");
    testsupport::NginxServer& content = *served;
    ASSERT_TRUE(content.Start()) << content.LastError();
    const fs::path script = PaintingScript();

    std::mt19937 random(7);
    for (int round = 0; round < 4; ++round) {
        const pid_t pid = Spawn(script, content.Origin());
        ASSERT_GT(pid, 0);
        // Once saving has begun, a moment later, anywhere within the saves.
        const auto waitedSince = std::chrono::steady_clock::now();
        bool saving = false;
        while (!saving && std::chrono::steady_clock::now() - waitedSince < std::chrono::seconds(120)) {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(Images(), error))
                saving = saving || entry.path().extension() == ".jpg";
            if (!saving) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 1500)(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(saving) << "round " << round << " never saved";
        EXPECT_TRUE(WIFSIGNALED(status)) << "round " << round << " ended before the kill";
        ExpectEveryPictureDecodes(round);
    }

    // A normal start: the leftovers of cut writes go, and the page opens with its picture.
    ASSERT_EQ(Run(WriteScript("saving-return.txt"), "Splash", {"--virtual-clock", "--content-origin", content.Origin()}), 0);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(Images(), error))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
    ExpectEveryPictureDecodes(4);
    auto reopened = Shot("reopened.png");
    ASSERT_TRUE(reopened);
    // The page is black lines on white: anything bright on it is paint that came back.
    int painted = 0;
    for (int y = 200; y < 1000; y += 5)
        for (int x = 300; x < 1500; x += 5) {
            const engine::Color c = At(*reopened, x, y);
            painted += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.3f ? 1 : 0;
        }
    EXPECT_GT(painted, 20);
}

}  // namespace
