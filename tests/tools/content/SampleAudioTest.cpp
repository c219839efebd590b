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
#include "tests/tools/content/DecodedClip.hpp"
#include "tools/content/Loudness.hpp"

namespace wobblo::content {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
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

TEST(SampleAudioTest, EveryLanguageSpeaksEveryTagInWordsOfItsOwn) {
    for (const std::string& tag : SampleAudio::VoiceTags()) {
        std::vector<std::vector<std::int16_t>> voices;
        for (std::size_t language = 0; language < SampleAudio::Languages().size(); ++language) {
            auto speech = SampleAudio::Speak(tag, language);
            ASSERT_TRUE(speech) << tag << " " << language;
            const DecodedClip clip = Encoded(*speech);
            EXPECT_GE(clip.Seconds(), 0.3f) << tag << " " << language;
            EXPECT_LE(clip.Seconds(), 3.5f) << tag << " " << language;
            EXPECT_NEAR(IntegratedLoudness(clip.Samples, clip.Rate), SampleAudio::VoiceLufs, 0.5) << tag << " " << language;
            EXPECT_LE(TruePeak(clip.Samples), -1.0) << tag << " " << language;
            for (const auto& other : voices) EXPECT_NE(other, *speech) << tag << " " << language;
            voices.push_back(*speech);
        }
    }
    // Festival and espeak-ng both: the same words come out the same on every run.
    for (std::size_t language : {0u, 1u}) EXPECT_EQ(SampleAudio::Speak("goodjob", language), SampleAudio::Speak("goodjob", language));
}

TEST(SampleAudioTest, TheShippedBuiltInClipsAreWhatTheToolMakes) {
    std::string pattern = (fs::temp_directory_path() / "wobblo-sounds-XXXXXX").string();
    const fs::path folder = ::mkdtemp(pattern.data());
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

TEST(SampleAudioTest, TheBindingsNameOneFilePerLanguageInTableOrder) {
    auto bindings = SampleAudio::AudioBindings([](const std::string& path) { return "{{origin}}/" + path; }, "zp/Audio");
    ASSERT_EQ(bindings.size(), SampleAudio::VoiceTags().size());
    EXPECT_EQ(bindings["goodjob"], (nlohmann::ordered_json{"{{origin}}/zp/Audio/en/goodjob.ogg", "{{origin}}/zp/Audio/de/goodjob.ogg",
                                                          "{{origin}}/zp/Audio/fr/goodjob.ogg", "{{origin}}/zp/Audio/es/goodjob.ogg"}));
}

}  // namespace
}  // namespace wobblo::content
