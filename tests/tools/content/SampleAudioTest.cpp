#include "tools/content/SampleAudio.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/encoding/OggVorbis.hpp"
#include "tests/tools/content/DecodedClip.hpp"
#include "tools/content/Loudness.hpp"
#include "support/ScratchFolder.hpp"

namespace wobblo::content {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    // A file that cannot be opened yields an empty vector, so a missing shipped clip shows up as a
    // difference in the comparison below.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

DecodedClip Encoded(const std::vector<std::int16_t>& pcm) {
    return DecodedClip::FromBytes(engine::EncodeOggVorbis(pcm, SampleAudio::Rate, 1, 0.4f));
}

// How long each sound may be and how loud it is: every family at its own loudness, the voice on
// top, the music a bed beneath it, and no true peak above -1 dBTP once encoded.
TEST(SampleAudioTest, EverySoundIsShortAndAtTheLoudnessOfItsFamily) {
    struct Bounds {
        float shortest, longest;
        double lufs;
    };
    const std::map<std::string, Bounds> bounds = {
        {"OnClick", {0.05f, 0.2f, SampleAudio::EffectLufs}},      {"OnArrow", {0.1f, 0.4f, SampleAudio::EffectLufs}},
        {"OnColorFill", {0.1f, 0.5f, SampleAudio::EffectLufs}},   {"OnErase", {0.3f, 1.5f, SampleAudio::EffectLufs}},
        {"OnDraw", {0.3f, 1.5f, SampleAudio::EffectLufs}},        {"achievement", {0.5f, 2.0f, SampleAudio::EffectLufs}},
        {"MenuMusic", {6.0f, 20.0f, SampleAudio::MusicLufs}},     {"ColoringMusic", {6.0f, 20.0f, SampleAudio::MusicLufs}},
    };
    for (const std::string& name : SampleAudio::SoundNames()) {
        ASSERT_TRUE(bounds.contains(name)) << name;
        const Bounds& b = bounds.at(name);
        const DecodedClip clip = Encoded(SampleAudio::MakeSound(name));
        EXPECT_GE(clip.Seconds(), b.shortest) << name;
        EXPECT_LE(clip.Seconds(), b.longest) << name;
        EXPECT_NEAR(IntegratedLoudness(clip.Samples, clip.Rate), b.lufs, 0.5) << name;
        EXPECT_LE(TruePeak(clip.Samples), -1.0) << name;
    }
}

// A name or praise is said in a breath; a hint is a sentence or two. A word is what spaces part,
// or in Chinese and Japanese, which write no spaces, a character.
float Longest(const std::string& words) {
    float units = 1;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto byte = static_cast<unsigned char>(words[i]);
        if (byte == ' ') ++units;
        else if (byte >= 0xE3 && byte <= 0xE9) ++units;  // the lead byte of a character from U+3000 to U+9FFF
    }
    return std::max(3.5f, 1.0f + 0.7f * units);
}

TEST(SampleAudioTest, EveryLanguageSpeaksEveryTagInWordsOfItsOwn) {
    for (const std::string& tag : SampleAudio::VoiceTags()) {
        std::vector<std::vector<float>> voices;
        for (std::size_t language = 0; language < SampleAudio::Languages().size(); ++language) {
            auto bytes = SampleAudio::SpokenClip(tag, language);
            ASSERT_TRUE(bytes) << tag << " " << language;
            const DecodedClip clip = DecodedClip::FromBytes(*bytes);
            EXPECT_GE(clip.Seconds(), 0.3f) << tag << " " << language;
            EXPECT_LE(clip.Seconds(), Longest(SampleAudio::Words(tag, language))) << tag << " " << language;
            // A word that peaks sharply is held under the ceiling and may stay a little quieter.
            EXPECT_NEAR(IntegratedLoudness(clip.Samples, clip.Rate), SampleAudio::VoiceLufs, 1.0) << tag << " " << language;
            EXPECT_LE(TruePeak(clip.Samples), -1.0) << tag << " " << language;
            for (const auto& other : voices) EXPECT_NE(other, clip.Samples) << tag << " " << language;
            voices.push_back(clip.Samples);
        }
    }
}

// The clips are made afresh here, past the cache: Festival, espeak-ng and the encoder give the
// same bytes for the same words on every run, for a praise, a control's name and a hint.
TEST(SampleAudioTest, TheSameWordsGiveTheSameBytes) {
    ::setenv("WOBBLO_SPEECH_CACHE", "", 1);
    for (const char* tag : {"goodjob", "BucketTool", "ColourSkyBlue", "NoFavouritesYet"})
        for (std::size_t language : {0u, 1u, 10u}) {
            auto first = SampleAudio::SpokenClip(tag, language);
            ASSERT_TRUE(first) << tag << " " << language;
            EXPECT_EQ(first, SampleAudio::SpokenClip(tag, language)) << tag << " " << language;
        }
    ::unsetenv("WOBBLO_SPEECH_CACHE");
}

TEST(SampleAudioTest, TheShippedBuiltInClipsAreWhatTheToolMakes) {
    std::string pattern = (fs::temp_directory_path() / "wobblo-sounds-XXXXXX").string();
    const fs::path folder = testsupport::MakeScratchFolder(pattern);
    ASSERT_FALSE(SampleAudio::WriteBuiltIn(folder).has_value());
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        ++count;
        EXPECT_EQ(ReadBytes(entry.path()), ReadBytes(fs::path(WOBBLO_ASSETS) / "audio" / entry.path().filename()))
            << entry.path().filename() << ": run wobblo-content sounds assets/audio";
    }
    EXPECT_EQ(count, SampleAudio::SoundNames().size() + SampleAudio::VoiceTags().size());
    fs::remove_all(folder);
}

TEST(SampleAudioTest, TheBindingsNameOneFilePerLanguageOfTheTableInItsOrder) {
    auto bindings = SampleAudio::AudioBindings([](const std::string& path) { return "{{origin}}/" + path; }, "zp/Audio",
                                               {"English", "Deutsch", "Klingon", "日本語", "Português (Brasil)"});
    ASSERT_EQ(bindings.size(), SampleAudio::VoiceTags().size());
    // A language without voice-over has no file: the app stays silent in it.
    EXPECT_EQ(bindings["goodjob"], (nlohmann::ordered_json{"{{origin}}/zp/Audio/en/goodjob.ogg", "{{origin}}/zp/Audio/de/goodjob.ogg", "",
                                                          "{{origin}}/zp/Audio/ja/goodjob.ogg", "{{origin}}/zp/Audio/pt-BR/goodjob.ogg"}));
    EXPECT_EQ(bindings["BucketTool"][1], "{{origin}}/zp/Audio/de/BucketTool.ogg");
}

}  // namespace
}  // namespace wobblo::content
