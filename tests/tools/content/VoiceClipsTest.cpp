#include "tools/content/Loudness.hpp"
#include "tools/content/SampleAudio.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/content/DecodedClip.hpp"
#include "support/ScratchFolder.hpp"

extern char** environ;

namespace wobblo::content {
namespace {

namespace fs = std::filesystem;

const fs::path kRecogniserModel = "/usr/share/pocketsphinx/model/en-us";
constexpr const char* kRecogniser = "pocketsphinx_continuous";

fs::path ContentAudio() { return fs::path(WOBBLO_SAMPLE_CONTENT) / "zp" / "coloring" / "Audio"; }

// The words as the recogniser writes them: lower case, without punctuation, "grown-up" as two words.
std::string Plain(const std::string& words) {
    std::string out;
    for (char c : words) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalpha(u) || c == '\'') out += static_cast<char>(std::tolower(u));
        else if (!out.empty() && out.back() != ' ') out += ' ';
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// Runs a program with these arguments, without a shell, and returns what it printed; none when it
// did not start or did not finish well.
std::optional<std::string> Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t child = -1;
    const int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string printed;
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        printed.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return printed;
}

// What the recogniser hears in a shipped clip, with its whole English vocabulary open. sox decodes
// the clip and brings it to the 16 kHz the recogniser's model was trained on, with a resampler of
// studio quality: a cruder one (SDL's) blurs "a" into "eight".
// With a grammar, the recogniser chooses among its phrases only.
std::string Recognise(const fs::path& clip, const fs::path& wave, const fs::path& grammar = {}) {
    if (!Run({"sox", clip.string(), "-r", "16000", "-c", "1", "-b", "16", wave.string()})) return "(sox could not decode it)";
    std::vector<std::string> args = {kRecogniser, "-hmm", (kRecogniserModel / "en-us").string()};
    if (grammar.empty()) {
        args.insert(args.end(), {"-lm", (kRecogniserModel / "en-us.lm.bin").string()});
    } else {
        args.insert(args.end(), {"-jsgf", grammar.string()});
    }
    args.insert(args.end(), {"-dict", (kRecogniserModel / "cmudict-en-us.dict").string(), "-infile", wave.string(), "-logfn", "/dev/null"});
    auto heard = Run(args);
    return heard ? Plain(*heard) : "(the recogniser failed)";
}

struct ShippedClip {
    fs::path file;
    std::string tag;
    std::size_t language;
};

// Every voice clip the app ships: the built-in English ones and the content's in each language.
std::vector<ShippedClip> ShippedVoiceClips() {
    std::vector<ShippedClip> clips;
    for (const std::string& tag : SampleAudio::VoiceTags()) clips.push_back({fs::path(WOBBLO_ASSETS) / "audio" / (tag + ".ogg"), tag, 0});
    for (std::size_t language = 0; language < SampleAudio::Languages().size(); ++language)
        for (const std::string& tag : SampleAudio::VoiceTags())
            clips.push_back({ContentAudio() / SampleAudio::Languages()[language].Code / (tag + ".ogg"), tag, language});
    return clips;
}

// The praise and the gate's call, which the recogniser hears with its whole vocabulary; a name
// alone, without a sentence around it, is heard among the other names instead.
bool IsPraise(const std::string& tag) {
    static const std::set<std::string> praise = {"callthegrownupstohelp", "OnSuccess", "awesome", "goodjob",
                                                 "congratulations", "fantastic", "excellent", "brilliant"};
    return praise.contains(tag);
}

// A control's name: a word or two (a hint is a sentence).
bool IsName(const std::string& tag) {
    const std::string words = SampleAudio::Words(tag, 0);
    return !IsPraise(tag) && std::count(words.begin(), words.end(), ' ') <= 1;
}

// A child tells the names apart by ear: among every name the app says, the recogniser picks the
// right one for nearly all of them. The cmudict spells American English, so a name it does not
// know ("favourites") is left out of the choice and of the count.
TEST(VoiceClipsTest, EachEnglishNameIsHeardAsItselfAmongAllTheNames) {
    if (!OnPath(kRecogniser) || !OnPath("sox") || !fs::exists(kRecogniserModel / "cmudict-en-us.dict"))
        GTEST_SKIP() << "pocketsphinx with its en-us model, or sox, is not installed (scripts/install-deps.sh --test)";
    std::ifstream dictionary(kRecogniserModel / "cmudict-en-us.dict");
    std::set<std::string> known;
    for (std::string line; std::getline(dictionary, line);) known.insert(line.substr(0, line.find(' ')));
    std::vector<std::string> tags;
    std::string choices;
    for (const std::string& tag : SampleAudio::VoiceTags()) {
        if (!IsName(tag)) continue;
        std::string said = Plain(SampleAudio::Words(tag, 0));
        std::erase(said, ' ');  // "grown ups" is one word to the dictionary
        std::istringstream spoken(Plain(SampleAudio::Words(tag, 0)));
        bool all = true;
        for (std::string word; spoken >> word;) all = all && known.contains(word);
        if (!all && !known.contains(said)) continue;
        tags.push_back(tag);
        choices += (choices.empty() ? "" : " | ") + (all ? Plain(SampleAudio::Words(tag, 0)) : said);
    }
    std::string pattern = (fs::temp_directory_path() / "wobblo-names-XXXXXX").string();
    const fs::path folder = testsupport::MakeScratchFolder(pattern);
    std::ofstream(folder / "names.gram") << "#JSGF V1.0;\ngrammar names;\npublic <name> = " << choices << ";\n";
    int understood = 0;
    std::string report;
    for (const std::string& tag : tags) {
        std::string said = Plain(SampleAudio::Words(tag, 0));
        std::string heard = Recognise(fs::path(WOBBLO_ASSETS) / "audio" / (tag + ".ogg"), folder / "name.wav", folder / "names.gram");
        if (heard == said || (std::erase(said, ' '), heard == said)) ++understood;
        report += "\n  " + tag + ": \"" + said + "\" heard as \"" + heard + "\"";
    }
    fs::remove_all(folder);
    EXPECT_GE(tags.size(), 40u) << "names the dictionary knows";
    EXPECT_GE(understood * 10, static_cast<int>(tags.size()) * 8) << understood << " of " << tags.size() << " heard right:" << report;
    std::cout << understood << " of " << tags.size() << " names heard right:" << report << "\n";
}

// A recogniser that knows every English word, not only the app's phrases, understands nine in ten
// of the English praise clips word for word: a child who cannot read yet has only the voice to go by.
TEST(VoiceClipsTest, AnOpenVocabularyRecogniserUnderstandsTheEnglishVoice) {
    if (!OnPath(kRecogniser) || !OnPath("sox") || !fs::exists(kRecogniserModel / "en-us.lm.bin"))
        GTEST_SKIP() << "pocketsphinx with its en-us model, or sox, is not installed (scripts/install-deps.sh --test "
                        "installs pocketsphinx, pocketsphinx-en-us and sox); the English voice was not heard";
    std::string pattern = (fs::temp_directory_path() / "wobblo-heard-XXXXXX").string();
    const fs::path folder = testsupport::MakeScratchFolder(pattern);
    int clips = 0, understood = 0;
    std::string report;
    for (const ShippedClip& clip : ShippedVoiceClips()) {
        if (clip.language != 0 || !IsPraise(clip.tag)) continue;
        const std::string said = Plain(SampleAudio::Words(clip.tag, 0));
        const std::string heard = Recognise(clip.file, folder / (std::to_string(clips) + ".wav"));
        ++clips;
        if (heard == said) ++understood;
        report += "\n  " + clip.file.string() + ": \"" + said + "\" heard as \"" + heard + "\"";
    }
    fs::remove_all(folder);
    EXPECT_EQ(clips, 2 * 8);
    EXPECT_GE(understood * 10, clips * 9) << understood << " of " << clips << " understood:" << report;
    std::cout << understood << " of " << clips << " English clips understood:" << report << "\n";
}

// Where no recogniser is at hand, a clip can still be measured: long enough to be words, short
// enough for praise, at the voice's loudness, neither cut off in a word nor silent within.
TEST(VoiceClipsTest, EveryShippedVoiceClipIsWholeAudibleAndAsLoudAsTheOthers) {
    for (const ShippedClip& clip : ShippedVoiceClips()) {
        const DecodedClip decoded = DecodedClip::FromFile(clip.file);
        const std::string name = clip.file.parent_path().filename().string() + "/" + clip.file.filename().string();
        ASSERT_FALSE(decoded.Samples.empty()) << name;
        // "eight", "deux": a syllable alone is short.
        EXPECT_GE(decoded.Seconds(), 0.3f) << name;
        // A name or praise is said in a breath; a hint is a sentence or two.
        // A word is what spaces part, or in Chinese and Japanese a character.
        const std::string words = SampleAudio::Words(clip.tag, clip.language);
        float units = 1;
        for (char c : words) {
            const auto byte = static_cast<unsigned char>(c);
            units += byte == ' ' || (byte >= 0xE3 && byte <= 0xE9) ? 1 : 0;
        }
        EXPECT_LE(decoded.Seconds(), std::max(3.5f, 1.0f + 0.7f * units)) << name;
        EXPECT_NEAR(IntegratedLoudness(decoded.Samples, decoded.Rate), SampleAudio::VoiceLufs, 1.0) << name;
        EXPECT_LE(TruePeak(decoded.Samples), -1.0) << name;

        // A clip cut in a word starts or ends loud; every one fades in and out of quiet.
        const auto edge = static_cast<std::size_t>(0.02 * decoded.Rate);
        const std::span<const float> all(decoded.Samples);
        EXPECT_LT(TruePeak(all.first(edge)), -40.0) << name << " starts in a sound";
        EXPECT_LT(TruePeak(all.last(edge)), -40.0) << name << " ends in a sound";

        // Speech fills most of the clip: a voice that fell silent halfway leaves too many still tenths.
        const auto tenth = static_cast<std::size_t>(0.1 * decoded.Rate);
        std::size_t tenths = 0, spoken = 0;
        for (std::size_t at = 0; at + tenth <= decoded.Samples.size(); at += tenth, ++tenths)
            if (TruePeak(all.subspan(at, tenth)) > -30.0) ++spoken;
        EXPECT_GE(spoken * 10, tenths * 6) << name << ": " << spoken << " of " << tenths << " tenths spoken";
    }
}

}  // namespace
}  // namespace wobblo::content
