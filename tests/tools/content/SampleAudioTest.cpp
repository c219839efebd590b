/*
 * Measures the generated sounds and voices after a round trip through the Ogg encoder and the clip
 * decoder, so limits on length and loudness apply to decoded samples and not to the raw ones.
 * Further tests compare freshly written clips byte for byte with the shipped assets and check how
 * voice files are bound to languages. The byte comparison depends on generation being repeatable.
 */
#include "tools/content/SampleAudio.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/encoding/OggVorbis.hpp"

namespace wobblo::content {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    // A file that cannot be opened yields an empty vector, so a missing shipped clip shows up as a
    // difference in the comparison below.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Level {
    float seconds = 0;
    double peak = 0;
    double rms = 0;
};

Level Measure(const std::vector<std::uint8_t>& ogg) {
    auto clip = engine::AudioClip::Decode(ogg, "m");
    Level level;
    // A clip that does not decode reports zero length and level, which then fails the lower bounds
    // of the calling test.
    if (!clip) return level;
    level.seconds = clip->Length();
    double sum = 0;
    for (std::int16_t s : clip->Samples()) {
        // The sample is widened to int before abs, so -32768 becomes 32768 and counts as a peak of
        // exactly 1.0.
        level.peak = std::max(level.peak, std::abs(s) / 32768.0);
        sum += (s / 32768.0) * (s / 32768.0);
    }
    level.rms = std::sqrt(sum / static_cast<double>(clip->Samples().size()));
    return level;
}

// How long each sound may be, and how loud: short and gentle for a small child, never clipping.
TEST(SampleAudioTest, EverySoundIsShortGentleAndClear) {
    struct Bounds {
        float shortest, longest;
        double quietestRms, loudestPeak;
    };
    const std::map<std::string, Bounds> bounds = {
        {"OnClick", {0.05f, 0.2f, 0.05, 0.6}},      {"OnArrow", {0.1f, 0.4f, 0.05, 0.6}},
        {"OnColorFill", {0.1f, 0.5f, 0.05, 0.6}},   {"OnErase", {0.3f, 1.5f, 0.04, 0.6}},
        {"OnDraw", {0.3f, 1.5f, 0.04, 0.6}},        {"achievement", {0.5f, 2.0f, 0.04, 0.6}},
        {"MenuMusic", {6.0f, 20.0f, 0.02, 0.35}},   {"ColoringMusic", {6.0f, 20.0f, 0.02, 0.35}},
    };
    for (const std::string& name : SampleAudio::SoundNames()) {
        // A new sound needs its own row in the table; without one the test stops here, before at()
        // could throw.
        ASSERT_TRUE(bounds.contains(name)) << name;
        const Bounds& b = bounds.at(name);
        const Level level = Measure(engine::EncodeOggVorbis(SampleAudio::MakeSound(name), SampleAudio::Rate, 1, 0.4f));
        EXPECT_GE(level.seconds, b.shortest) << name;
        EXPECT_LE(level.seconds, b.longest) << name;
        EXPECT_GE(level.rms, b.quietestRms) << name;
        EXPECT_LE(level.peak, b.loudestPeak) << name;
    }
}

TEST(SampleAudioTest, EveryLanguageSpeaksEveryTagInWordsOfItsOwn) {
    for (const std::string& tag : SampleAudio::VoiceTags()) {
        std::vector<std::vector<std::int16_t>> voices;
        for (std::size_t language = 0; language < SampleAudio::Languages().size(); ++language) {
            auto speech = SampleAudio::Speak(tag, language);
            ASSERT_TRUE(speech) << tag << " " << language;
            const Level level = Measure(engine::EncodeOggVorbis(*speech, SampleAudio::Rate, 1, 0.4f));
            EXPECT_GE(level.seconds, 0.3f) << tag << " " << language;
            EXPECT_LE(level.seconds, 3.0f) << tag << " " << language;
            EXPECT_GE(level.rms, 0.04) << tag << " " << language;
            EXPECT_LE(level.peak, 0.7) << tag << " " << language;
            // Each voice is compared with those of the languages before it, so every pair is met
            // once: four languages make 0 + 1 + 2 + 3 = 6 comparisons.
            for (const auto& other : voices) EXPECT_NE(other, *speech) << tag << " " << language;
            voices.push_back(*speech);
        }
        EXPECT_EQ(SampleAudio::Speak(tag, 1), SampleAudio::Speak(tag, 1)) << "the same voice on every run";
    }
}

TEST(SampleAudioTest, TheShippedBuiltInClipsAreWhatTheToolMakes) {
    std::string pattern = (fs::temp_directory_path() / "wobblo-sounds-XXXXXX").string();
    // mkdtemp replaces the six X characters inside the string's own buffer, hence the mutable
    // data().
    const fs::path folder = ::mkdtemp(pattern.data());
    ASSERT_FALSE(SampleAudio::WriteBuiltIn(folder).has_value());
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        ++count;
        EXPECT_EQ(ReadBytes(entry.path()), ReadBytes(fs::path(WOBBLO_ASSETS) / "audio" / entry.path().filename()))
            << entry.path().filename() << ": run wobblo-content sounds assets/audio";
    }
    // The loop sees just the files that were written; the total catches a sound or tag for which
    // no file was made.
    EXPECT_EQ(count, SampleAudio::SoundNames().size() + SampleAudio::VoiceTags().size());
    fs::remove_all(folder);
}

TEST(SampleAudioTest, TheBindingsNameOneFilePerLanguageInTableOrder) {
    auto bindings = SampleAudio::AudioBindings([](const std::string& path) { return "{{origin}}/" + path; }, "zp/Audio");
    ASSERT_EQ(bindings.size(), SampleAudio::VoiceTags().size());
    // The position in the array selects the language, so the order en, de, fr, es is part of the
    // contract.
    EXPECT_EQ(bindings["goodjob"], (nlohmann::ordered_json{"{{origin}}/zp/Audio/en/goodjob.ogg", "{{origin}}/zp/Audio/de/goodjob.ogg",
                                                          "{{origin}}/zp/Audio/fr/goodjob.ogg", "{{origin}}/zp/Audio/es/goodjob.ogg"}));
}

}  // namespace
}  // namespace wobblo::content
