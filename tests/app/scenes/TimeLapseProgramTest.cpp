/*
 * Runs the whole program against a local nginx that serves the sample site, then judges it from
 * outside by the files it leaves. The first test plays one scripted visit to its end and compares
 * the exported video with the saved picture, using ffprobe and ffmpeg. The second starts the
 * program repeatedly over one data folder, ends it with SIGKILL and checks that the stroke log
 * still matches the picture beside it. Each test is skipped when an external tool it needs is
 * absent.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "app/parent/ParentalLockSystem.hpp"
#include "app/scenes/SampleSite.hpp"
#include "app/scenes/ScriptRunFixture.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "kit/Resample.hpp"
#include "kit/StrokeLogWriter.hpp"
#include "support/NginxServer.hpp"

// POSIX leaves this declaration to the program. The spawned program gets it as its environment, so
// it sees the HOME set by the fixture.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// What a command prints, or none when it cannot run or fails.
std::optional<std::string> Output(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    // The exit status decides, not the text: a command that succeeds silently gives an engaged
    // optional holding an empty string. That is why the ffmpeg calls below can be asserted
    // although they print nothing.
    return ::pclose(pipe) == 0 ? std::optional(out) : std::nullopt;
}

bool Installed(const char* program) { return Output(std::string("command -v ") + program + " >/dev/null").has_value(); }

// The whole program with a grown-up's home of its own, so the album is the test's.
class TimeLapseProgramTest : public testsupport::ScriptRunTest {
protected:
    // The environment belongs to the whole process, so the old values are kept before they are
    // replaced and the destructor puts them back. A variable that was not set leaves its string
    // empty.
    TimeLapseProgramTest() {
        if (const char* home = std::getenv("HOME")) _home = home;
        if (const char* config = std::getenv("XDG_CONFIG_HOME")) _config = config;
        ::setenv("HOME", (folder / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    }
    ~TimeLapseProgramTest() override {
        ::setenv("HOME", _home.c_str(), 1);
        if (_config.empty()) ::unsetenv("XDG_CONFIG_HOME");
        else ::setenv("XDG_CONFIG_HOME", _config.c_str(), 1);
    }

    fs::path Images() const { return folder / "data" / "Save" / "Image"; }

    // Every log in the image folder names the picture beside it.
    void ExpectLogsAgreeWithPictures(const std::string& when) {
        // With an error code, a folder that does not exist yet gives an empty range instead of an
        // exception, so a run without any log passes here.
        std::error_code error;
        int logs = 0;
        for (const auto& entry : fs::directory_iterator(Images(), error)) {
            if (entry.path().extension() != ".strokes") continue;
            ++logs;
            fs::path picture = entry.path();
            picture.replace_extension(".jpg");
            const auto bytes = engine::AtomicFile::Read(picture);
            // A log written just before its page's first picture was: the next visit starts it anew.
            if (!bytes) continue;
            const auto loaded = kit::StrokeLogWriter::Load(entry.path(), *bytes);
            EXPECT_TRUE(loaded.matched) << when << ": " << entry.path().filename();
            // A match alone is not enough: the log must also hold at least two steps, so an empty
            // one cannot pass.
            EXPECT_GT(kit::StrokeLogWriter::CountSteps(loaded.steps), 1u) << when;
        }
        // The scripts paint a single page, so a second log would belong to no page that was
        // opened.
        EXPECT_LE(logs, 1) << when;
    }

    std::string _home;
    std::string _config;
};

TEST_F(TimeLapseProgramTest, APaintedPageReplaysOnTheFinishScreenAndBecomesAVideoOfItsPicture) {
    if (testsupport::NginxServer::Program().empty()) GTEST_SKIP() << "nginx is not installed";
    if (!Installed("ffprobe") || !Installed("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    auto served = testsupport::SampleSiteServer(folder / "site");
    ASSERT_TRUE(served->Start()) << served->LastError();
    const unsigned seed = 11;
    // The same seed goes to the script writer and to the program's gate_seed setting. The two must
    // stay equal, or the scripted steps no longer fit the gate that the program shows.
    ASSERT_EQ(Run(WriteGateScript("timelapse-visit.txt", seed), "Splash",
                  {"--virtual-clock", "--content-origin", served->Origin(), "--set", "gate_seed=" + std::to_string(seed)}),
              0);

    std::vector<fs::path> videos;
    // The folder lies under the temporary HOME, so videos from a real album cannot be counted. If
    // it is missing, the iterator throws and the test fails.
    for (const auto& entry : fs::directory_iterator(folder / "home" / "Pictures" / "Wobblo"))
        if (entry.path().extension() == ".mp4") videos.push_back(entry.path());
    ASSERT_EQ(videos.size(), 1u);
    const std::string video = videos[0].string();
    const auto probe = Output("ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,pix_fmt,r_frame_rate,height "
                              "-show_entries format=duration -of default=noprint_wrappers=1 '" + video + "'");
    ASSERT_TRUE(probe) << "ffprobe cannot read " << video;
    EXPECT_NE(probe->find("codec_name=h264"), std::string::npos) << *probe;
    EXPECT_NE(probe->find("pix_fmt=yuv420p"), std::string::npos) << *probe;
    EXPECT_NE(probe->find("r_frame_rate=30/1"), std::string::npos) << *probe;
    // Nine is the length of "duration=", and stod stops at the line end: "duration=12.5" gives
    // 12.5.
    const double seconds = std::stod(probe->substr(probe->find("duration=") + 9));
    EXPECT_GE(seconds, 5);
    EXPECT_LE(seconds, 25);

    // The last frame is the saved picture; the first is the page before any paint.
    fs::path picture;
    // The picture is found through its log, since the two differ only in their extension.
    for (const auto& entry : fs::directory_iterator(Images()))
        if (entry.path().extension() == ".strokes") picture = fs::path(entry.path()).replace_extension(".jpg");
    const auto saved = engine::ImageCodec::LoadFile(picture);
    ASSERT_TRUE(saved) << picture;
    // Seeking to 0.3 seconds before the end leaves about nine frames at 30 a second. With -update
    // 1 each overwrites the same file, so the last one remains.
    ASSERT_TRUE(Output("ffmpeg -v error -y -sseof -0.3 -i '" + video + "' -update 1 '" + (folder / "last.png").string() + "'"));
    ASSERT_TRUE(Output("ffmpeg -v error -y -i '" + video + "' -frames:v 1 '" + (folder / "first.png").string() + "'"));
    const auto last = engine::ImageCodec::LoadFile(folder / "last.png");
    const auto first = engine::ImageCodec::LoadFile(folder / "first.png");
    ASSERT_TRUE(last && first);
    // Scaled to the size of the video frame, because the comparison below uses one index for both
    // pixel arrays.
    const auto expected = kit::Resample(*saved, last->GetWidth(), last->GetHeight());
    // Mean absolute difference per colour channel on the 0 to 255 scale, leaving out alpha. Two
    // pixels are 8 bytes, so the sum is divided by 8 / 4 * 3 = 6.
    auto meanDifference = [&](const engine::Texture& frame) {
        double sum = 0;
        for (std::size_t i = 0; i < frame.Pixels().size(); i += 4)
            for (int c = 0; c < 3; ++c) sum += std::abs(int(frame.Pixels()[i + c]) - int(expected->Pixels()[i + c]));
        return sum / (frame.Pixels().size() / 4 * 3);
    };
    EXPECT_LT(meanDifference(*last), 3.0) << "the video ends on the picture";
    // The bound moves with the loss from compression: if the last frame differs by 2, the first
    // must differ by more than 5.
    EXPECT_GT(meanDifference(*first), 2 * meanDifference(*last) + 1) << "and begins before it";

    // The replay on the finish card shows paint: the page is black lines on white.
    auto replay = Shot("replay.png");
    ASSERT_TRUE(replay);
    int colored = 0;
    for (int y = 300; y < 720; y += 4)
        for (int x = 520; x < 1400; x += 4) {
            const engine::Color c = At(*replay, x, y);
            // The spread between the strongest and weakest channel is 0 for black, white and grey,
            // so the lines of the page do not count. A colour of (1, 0.5, 0.5) has a spread of 0.5
            // and does.
            colored += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.3f ? 1 : 0;
        }
    EXPECT_GT(colored, 30);
}

// Killed at random moments while painting: after every restart the log names the picture on disk.
TEST_F(TimeLapseProgramTest, KilledWhilePaintingTheLogAndThePictureStillAgree) {
    if (testsupport::NginxServer::Program().empty()) GTEST_SKIP() << "nginx is not installed";
    auto served = testsupport::SampleSiteServer(folder / "site");
    ASSERT_TRUE(served->Start()) << served->LastError();
    fs::create_directories(folder);
    const fs::path script = folder / "painting.txt";
    {
        std::ofstream out(script);
        out << "wait-for-text \"Pick a picture to colour!\" 30\nwait 0.7\ntap-text \"Animals\"\n"
               "wait-for-text \"Kitty Cat\" 10\nwait 0.7\ntap-text \"Kitty Cat\"\n"
               "wait-for-scene \"WobbloColoring\" 30\nwait 1\n";
        // The products spread the strokes over the page but are the same in every run. For i = 3
        // an undo comes first, then a drag from (611, 459) to (723, 437).
        for (int i = 0; i < 400; ++i) {
            if (i % 7 == 3) out << "tap-text \"Undo\"\n";
            out << "drag " << 500 + (i * 37) % 800 << " " << 300 + (i * 53) % 500 << " " << 600 + (i * 41) % 700 << " "
                << 350 + (i * 29) % 450 << " 0.05\n";
        }
    }
    const std::vector<std::string> args = {WOBBLO_PROGRAM, "--headless", "--virtual-clock", "--data-dir",
                                           (folder / "data").string(), "--content-origin", served->Origin(),
                                           "--script", script.string()};
    // The pointers refer to the strings in args, which must stay alive and unchanged through all
    // rounds. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    std::mt19937 random(5);
    // The data folder is kept between rounds, so each later start has to cope with what the
    // previous kill left behind.
    for (int round = 0; round < 4; ++round) {
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, WOBBLO_PROGRAM, nullptr, nullptr, argv.data(), environ), 0);
        const auto since = std::chrono::steady_clock::now();
        bool logging = false;
        while (!logging && std::chrono::steady_clock::now() - since < std::chrono::seconds(120)) {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(Images(), error))
                logging = logging || entry.path().extension() == ".strokes";
            if (!logging) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The kill falls up to 1.5 seconds after a log is seen. SIGKILL cannot be caught, so the
        // program gets no chance to finish a write or tidy up.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 1500)(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        // The child is reaped before the log is asserted, so a failure there leaves no process
        // running, and the files can no longer change while they are compared.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(logging) << "round " << round << " never wrote a log";
        // A normal exit would mean the script ran out before the kill, and the round would have
        // tested nothing.
        EXPECT_TRUE(WIFSIGNALED(status)) << "round " << round << " ended before the kill";
        ExpectLogsAgreeWithPictures("round " + std::to_string(round));
    }
}

}  // namespace
