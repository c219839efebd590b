/*
 * Checks which synthesizer VoiceFor picks for a language and what Speak returns, including the
 * fallback when Festival cannot be found. The fallback test changes PATH for the whole process
 * while it runs and puts it back before its assertions.
 */
#include "tools/content/Speech.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace wobblo::content {
namespace {

bool FestivalInstalled() { return ::access("/usr/share/festival/voices/us/cmu_us_slt_arctic_hts", R_OK) == 0; }

TEST(SpeechTest, EnglishIsFestivalsVoiceAndTheOthersEspeakNgs) {
    EXPECT_EQ(VoiceFor("en").By, Voice::Synthesizer::Festival);
    for (const char* code : {"de", "fr", "es"}) {
        const Voice voice = VoiceFor(code);
        EXPECT_EQ(voice.By, Voice::Synthesizer::Espeak) << code;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "de+..." passes for "de".
        EXPECT_EQ(voice.Name.rfind(std::string(code) + "+", 0), 0u) << code << ": " << voice.Name;
        EXPECT_LT(voice.Speed, 175) << code << ": slower than espeak-ng's usual pace";
    }
}

TEST(SpeechTest, FestivalSpeaksTheEnglishWords) {
    if (!FestivalInstalled()) GTEST_SKIP() << "festival and festvox-us-slt-hts are not installed (scripts/install-deps.sh --test)";
    auto speech = Speak("Good job!", "en", 44100);
    ASSERT_TRUE(speech);
    EXPECT_EQ(speech->SpokenBy.By, Voice::Synthesizer::Festival);
    // 44100 / 4 is 11025 samples, a quarter of a second of one channel at this rate.
    EXPECT_GT(speech->Samples.size(), 44100u / 4);
}

// A machine without Festival still makes every clip, in espeak-ng's voice, and says why.
TEST(SpeechTest, WithoutFestivalEspeakNgSpeaksInsteadAndAWarningSaysSo) {
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ::setenv("PATH", "/nonexistent", 1);
    testing::internal::CaptureStderr();
    auto speech = Speak("Good job!", "en", 44100);
    const std::string warning = testing::internal::GetCapturedStderr();
    ::setenv("PATH", path.c_str(), 1);
    // Asserted only after PATH is restored and stderr released, since a failed ASSERT leaves the
    // test at once.
    ASSERT_TRUE(speech);
    EXPECT_EQ(speech->SpokenBy.By, Voice::Synthesizer::Espeak);
    EXPECT_EQ(speech->SpokenBy.Name.rfind("en+", 0), 0u) << speech->SpokenBy.Name;
    EXPECT_NE(warning.find("espeak-ng speaks instead"), std::string::npos) << warning;
}

TEST(SpeechTest, NothingToSayIsNoSpeech) {
    EXPECT_FALSE(Speak("", "en", 44100));
    EXPECT_FALSE(Speak("Hallo", "de", 0));
}

}  // namespace
}  // namespace wobblo::content
