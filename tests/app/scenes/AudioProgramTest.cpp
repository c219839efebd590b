/*
 * Tests what the program really plays by comparing its recorded output with decoded clips, and
 * checks its downloads, log and screen where sound alone does not tell enough. A test first starts
 * a local site, then launches the program one or more times with a script, and finally reads the
 * files it left. Launches within a test share one data folder, which is how a setting or download
 * from one run reaches the next. The order of launches therefore matters: content and switches
 * have to be in place before the run that is recorded.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/scenes/SampleSite.hpp"
#include "app/scenes/ScriptRunFixture.hpp"
#include "engine/audio/AudioClip.hpp"
#include "support/NginxServer.hpp"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using testsupport::NginxServer;

// The whole program as a process of its own, so that it opens SDL's disk audio driver and writes
// what it plays to a file, which the test reads back (16-bit stereo at the mixer's rate).
class AudioProgramTest : public testsupport::ScriptRunTest {
protected:
    // The port is chosen first because the site is prepared with its full address before the
    // server exists. Call this before Launch(), which passes origin on, and hold the returned
    // server while the program needs it. EXPECT is used because ASSERT cannot leave a function
    // that returns a value.
    std::unique_ptr<NginxServer> Site() {
        const int port = testsupport::FreeLoopbackPort();
        origin = "http://127.0.0.1:" + std::to_string(port);
        auto server = std::make_unique<NginxServer>(
            testsupport::NginxOptions{.root = testsupport::PrepareSampleSite(folder / "site", origin), .port = port});
        EXPECT_TRUE(server->Start()) << server->LastError();
        return server;
    }

    // Exit code of the program on `scene` with the fixture script; with `audioFile` it plays into
    // that file, else into `driver`.
    int Launch(const char* scene, const char* script, const fs::path& audioFile = {}, const std::string& driver = "dummy") {
        const fs::path scriptPath = WriteScript(script);
        std::vector<std::string> args = {WOBBLO_PROGRAM, "--headless", "--scene", scene, "--data-dir",
                                         (folder / "data").string(), "--script", scriptPath.string(),
                                         "--content-origin", origin};
        std::vector<std::string> env;
        // Drops inherited values of both SDL variables. With two entries of one name it would be
        // unclear which of them the child obeys.
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry(*e);
            if (!entry.starts_with("SDL_AUDIODRIVER=") && !entry.starts_with("SDL_DISKAUDIOFILE=")) env.push_back(entry);
        }
        env.push_back("SDL_AUDIODRIVER=" + (audioFile.empty() ? driver : std::string("disk")));
        if (!audioFile.empty()) env.push_back("SDL_DISKAUDIOFILE=" + audioFile.string());
        // The pointers lead into args and env, so both must be complete by now: adding a string
        // could move the others.
        std::vector<char*> argv, envp;
        for (std::string& a : args) argv.push_back(a.data());
        for (std::string& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        pid_t child = 0;
        // -1 stands for a program that could not be started and, below, for one that did not exit
        // by itself, so neither passes for exit code 0.
        if (posix_spawn(&child, WOBBLO_PROGRAM, nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Left and right values alternate, so the size counts both channels. A file that cannot be
    // opened gives an empty result, and an odd last byte is dropped.
    static std::vector<std::int16_t> ReadSamples(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }
    // Seconds of output in which some sample is clearly above silence.
    static double SoundingSeconds(const std::vector<std::int16_t>& samples) {
        constexpr std::size_t kFrame = 441 * 2;  // 10 ms of stereo
        std::size_t sounding = 0;
        // Steps through whole blocks of 882 values and leaves out an incomplete tail. One value
        // beyond 300 makes its block count in full, so 250 such blocks give 2.5 seconds.
        for (std::size_t at = 0; at + kFrame <= samples.size(); at += kFrame) {
            auto loud = std::any_of(samples.begin() + at, samples.begin() + at + kFrame, [](std::int16_t s) { return std::abs(s) > 300; });
            sounding += loud ? 1 : 0;
        }
        return sounding * 0.01;
    }
    static std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Whether a stretch of the clip's loudest part appears, sample for sample, in the output.
    static bool Contains(const std::vector<std::int16_t>& output, const engine::AudioClip& clip) {
        auto samples = clip.Samples();
        auto loudest = std::max_element(samples.begin(), samples.end());
        // Clearing the lowest bit starts the window on a left value. A peak at 5001 becomes 5000,
        // and the window runs from 2952 for 4096 values, or less if the clip ends sooner.
        const std::size_t middle = static_cast<std::size_t>(loudest - samples.begin()) & ~std::size_t(1);
        const std::size_t start = middle > 2048 ? middle - 2048 : 0;
        auto window = samples.subspan(start, std::min<std::size_t>(4096, samples.size() - start));
        // The match is exact, so other sound mixed over this stretch would hide the clip. That is
        // why the favourites and fill tool tests switch the music off first.
        return std::search(output.begin(), output.end(), window.begin(), window.end()) != output.end();
    }

    std::string origin;
};

TEST_F(AudioProgramTest, TheMenuPlaysItsMusicATileTapSoundsAndTheMusicSwitchSilencesTheMusic) {
    auto server = Site();
    const fs::path withMusic = folder / "with-music.raw";
    ASSERT_EQ(Launch("Splash", "audio-menu-music.txt", withMusic), 0);
    EXPECT_GT(SoundingSeconds(ReadSamples(withMusic)), 2.0) << "the menu music plays";

    // Records nothing; it only leaves the switch off in the data folder for the next launch.
    ASSERT_EQ(Launch("AudioExamples", "audio-music-off.txt"), 0);

    const fs::path withoutMusic = folder / "without-music.raw";
    ASSERT_EQ(Launch("Splash", "audio-menu-tap.txt", withoutMusic), 0);
    const std::vector<std::int16_t> samples = ReadSamples(withoutMusic);
    // A second of stereo at 44100 Hz is 88200 values, so this asks for more than two seconds.
    // Without it, a recording cut short could pass as silence.
    EXPECT_GT(samples.size(), 44100u * 2 * 2) << "several seconds were written";
    const double sounding = SoundingSeconds(samples);
    EXPECT_GT(sounding, 0.0) << "the tap's click";
    EXPECT_LT(sounding, 0.3) << "nothing but the click: no music";
}

TEST_F(AudioProgramTest, WithoutAnAudioDeviceTheProgramRunsSilentlyAndSaysSoOnce) {
    auto server = Site();
    // The empty path makes Launch() hand the unknown driver name to SDL. Exit code 0 shows that a
    // missing device does not end the program.
    ASSERT_EQ(Launch("Splash", "audio-menu-tap.txt", {}, "no-such-driver"), 0);
    std::ifstream log(folder / "data" / "wobblo.log");
    int said = 0;
    for (std::string line; std::getline(log, line);) said += line.find("No audio device (no-such-driver), running silently") != std::string::npos;
    EXPECT_EQ(said, 1);
}

TEST_F(AudioProgramTest, OnAFreshDataFolderTheLanguageListShowsTheContentsLanguages) {
    auto server = Site();
    ASSERT_EQ(Launch("AudioExamples", "audio-languages-fresh.txt"), 0);
    EXPECT_GE(server->CountRequests("/zp/coloring/JSONs/Localization.json"), 1);
}

TEST_F(AudioProgramTest, GermanFromTheLanguageListPlaysTheGermanVoiceAndGoesBackWhenTheServerIsDown) {
    auto server = Site();
    // Lets the program fetch the site's content before the language is changed.
    ASSERT_EQ(Launch("Splash", "audio-menu-wait.txt"), 0);

    const fs::path german = folder / "german.raw";
    ASSERT_EQ(Launch("AudioExamples", "audio-language-german.txt", german), 0);
    int downloads = 0;
    for (const auto& entry : server->AccessLog()) downloads += entry.path.starts_with("/zp/coloring/Audio/de/") ? 1 : 0;
    // Every German clip of the content, once each.
    int germanClips = 0;
    for (const auto& entry : fs::directory_iterator(folder / "site/zp/coloring/Audio/de")) germanClips += entry.is_regular_file() ? 1 : 0;
    // Guards the comparisons below, which would also hold if the folder were empty and both counts
    // were 0.
    EXPECT_GT(germanClips, 8);
    EXPECT_EQ(downloads, germanClips);
    int cached = 0;
    for (const auto& entry : fs::directory_iterator(folder / "data" / "Save" / "Audio")) cached += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(cached, germanClips);

    const std::vector<std::int16_t> output = ReadSamples(german);
    // Both clips share a file name: the German one comes from the site, the English one from the
    // program's own assets. Finding the first and not the second shows that the voice was
    // replaced, not mixed.
    auto germanClip = engine::AudioClip::Decode(ReadBytes(folder / "site/zp/coloring/Audio/de/goodjob.ogg"), "de");
    auto englishClip = engine::AudioClip::Decode(ReadBytes(fs::path(WOBBLO_ASSETS) / "audio/goodjob.ogg"), "en");
    ASSERT_TRUE(germanClip && englishClip);
    EXPECT_TRUE(Contains(output, *germanClip));
    EXPECT_FALSE(Contains(output, *englishClip));

    // The next launch uses the same address with nothing answering there, so the language it picks
    // cannot be fetched and the choice has to fall back.
    server->Stop();
    ASSERT_EQ(Launch("AudioExamples", "audio-language-offline.txt"), 0);
    auto shot = Shot("reverted.png");
    ASSERT_TRUE(shot);
    // The list's left edge, beside each language's name: German glows again, French is grey.
    const engine::Color glow{0x0F / 255.0f, 0xD1 / 255.0f, 0xAF / 255.0f, 1};
    const engine::Color grey{0.5f, 0.5f, 0.5f, 1};
    // Three rows of the list at the same x. Checking the grey ones too shows that the glow is on
    // one of them alone.
    EXPECT_TRUE(Near(At(*shot, 1200, 578), glow));
    EXPECT_TRUE(Near(At(*shot, 1200, 738), grey));
    EXPECT_TRUE(Near(At(*shot, 1200, 419), grey));
}

TEST_F(AudioProgramTest, TheEmptyFavouritesShelfSaysItsHint) {
    auto server = Site();
    // Without the music, what the voice says comes out sample for sample.
    ASSERT_EQ(Launch("AudioExamples", "audio-music-off.txt"), 0);
    const fs::path heard = folder / "favourites.raw";
    ASSERT_EQ(Launch("Splash", "audio-empty-favourites.txt", heard), 0);
    auto hint = engine::AudioClip::Decode(ReadBytes(fs::path(WOBBLO_ASSETS) / "audio/NoFavouritesYet.ogg"), "hint");
    ASSERT_TRUE(hint);
    EXPECT_TRUE(Contains(ReadSamples(heard), *hint));
}

TEST_F(AudioProgramTest, InGermanTheFillToolSaysItsGermanName) {
    auto server = Site();
    // The first start fetches the content and its languages; the music goes off for a clean output.
    ASSERT_EQ(Launch("Splash", "audio-menu-wait.txt"), 0);
    // Needs a launch of its own, as the switch reaches the recorded run only through the data
    // folder. The language is chosen the same way in the launch after it.
    ASSERT_EQ(Launch("AudioExamples", "audio-music-off.txt"), 0);
    ASSERT_EQ(Launch("AudioExamples", "audio-language-german.txt"), 0);
    const fs::path heard = folder / "german-fill.raw";
    ASSERT_EQ(Launch("Splash", "audio-german-fill.txt", heard), 0);
    const std::vector<std::int16_t> output = ReadSamples(heard);
    auto german = engine::AudioClip::Decode(ReadBytes(folder / "site/zp/coloring/Audio/de/BucketTool.ogg"), "de");
    auto english = engine::AudioClip::Decode(ReadBytes(fs::path(WOBBLO_ASSETS) / "audio/BucketTool.ogg"), "en");
    ASSERT_TRUE(german && english);
    EXPECT_TRUE(Contains(output, *german));
    EXPECT_FALSE(Contains(output, *english));
}

}  // namespace
