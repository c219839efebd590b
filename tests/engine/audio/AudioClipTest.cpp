/*
 * Checks the three ways of making a clip from file bytes: decoding at once, decoding later and
 * streaming. Inputs are generated tones encoded as Ogg, WAV or MP3, so the expected length and
 * level are known without sample files. The valid inputs are compared by length, samples and
 * streaming flag, and one table of broken or unsuitable inputs must be refused by all three ways.
 */
#include "engine/audio/AudioClip.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/encoding/OggVorbis.hpp"
#include "support/AudioSamples.hpp"

namespace {

using engine::AudioClip;
using testsupport::Tone;
using testsupport::WavBytes;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> OggTone(float seconds, int rate = 44100, int channels = 1) {
    return engine::EncodeOggVorbis(Tone(seconds, rate, channels), rate, channels);
}

TEST(AudioClipTest, EachFormatDecodesToItsLengthInTheMixersFormat) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        float seconds;
    };
    const std::string mp3 = testsupport::Mp3Bytes(40);
    // The MP3 length follows from its frames: 40 frames of 1152 samples are 46080 samples, which
    // at 44100 Hz last about 1.045 seconds.
    const std::vector<Case> cases = {
        {"ogg mono 44.1 kHz", OggTone(0.5f), 0.5f},
        {"ogg stereo 22.05 kHz", OggTone(0.75f, 22050, 2), 0.75f},
        {"wav mono 44.1 kHz", WavBytes(Tone(0.25f)), 0.25f},
        {"wav mono 16 kHz", WavBytes(Tone(1.0f, 16000), 16000), 1.0f},
        {"mp3", Bytes(mp3), 40 * 1152 / 44100.0f},
    };
    for (const Case& c : cases) {
        auto clip = AudioClip::Decode(c.bytes, "n");
        ASSERT_TRUE(clip) << c.what;
        // MP3 decoders add a frame of delay at most.
        EXPECT_NEAR(clip->Length(), c.seconds, 0.03) << c.what;
        EXPECT_FALSE(clip->IsStreamed()) << c.what;
        // The decoded samples are interleaved stereo whatever the input was, so the count is
        // halved before dividing by the rate. A mono input therefore yields two values per moment
        // as well.
        const double mixSeconds = clip->Samples().size() / 2.0 / AudioClip::MixRate;
        EXPECT_NEAR(mixSeconds, clip->Length(), 0.03) << c.what;
    }
}

TEST(AudioClipTest, TheToneSurvivesDecodingAtItsLevel) {
    auto clip = AudioClip::Decode(OggTone(0.5f), "tone");
    ASSERT_TRUE(clip);
    int peak = 0;
    for (std::int16_t s : clip->Samples()) peak = std::max(peak, std::abs(int(s)));
    // Full scale is 32767, so the tolerance accepts a peak between about 8192 and 11468. Vorbis is
    // lossy, which rules out an exact comparison.
    EXPECT_NEAR(peak / 32767.0, 0.3, 0.05);
}

TEST(AudioClipTest, BytesThatAreNotWholeAudioGiveNoClip) {
    const std::vector<std::uint8_t> ogg = OggTone(0.5f);
    const std::vector<std::uint8_t> wav = WavBytes(Tone(0.1f));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // The cut files keep a valid beginning, so looking at the first bytes is not enough to refuse
    // them. The WAV holds 4410 samples, or 8820 bytes of sound, but a cut at 400 leaves 356 bytes
    // after its 44 byte header.
    const std::vector<Case> cases = {
        {"nothing", {}},
        {"an html error page", Bytes("<html><body>404 Not Found</body></html>")},
        {"ogg cut in half", {ogg.begin(), ogg.begin() + ogg.size() / 2}},
        {"ogg header only", {ogg.begin(), ogg.begin() + 60}},
        {"wav header only", {wav.begin(), wav.begin() + 44}},
        {"wav cut short", {wav.begin(), wav.begin() + 400}},
        {"mp3 sync and nothing else", {0xFF, 0xFB, 0x90, 0x64}},
        // 4 KB that would stand for 37 minutes, 400 MB, at the mixer's rate.
        {"wav at one sample a second", WavBytes(std::vector<std::int16_t>(2205, 1000), 1)},
        {"wav at 4 kHz", WavBytes(Tone(0.1f, 4000), 4000)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(AudioClip::Decode(c.bytes, "x")) << c.what;
        EXPECT_FALSE(AudioClip::Stream(c.bytes, "x")) << c.what;
        // Even the deferred way has to refuse at the call, so a caller learns of bad bytes from
        // the missing clip and not when it asks for samples.
        EXPECT_FALSE(AudioClip::DecodeLater(c.bytes, "x")) << c.what;
    }
}

TEST(AudioClipTest, AClipDecodedLaterHasTheSamplesOfOneDecodedAtOnce) {
    const std::vector<std::vector<std::uint8_t>> files = {OggTone(0.5f), OggTone(0.75f, 22050, 2), WavBytes(Tone(0.25f))};
    for (const auto& bytes : files) {
        auto now = AudioClip::Decode(bytes, "now");
        auto later = AudioClip::DecodeLater(bytes, "later");
        ASSERT_TRUE(now && later);
        EXPECT_EQ(later->Name(), "later");
        EXPECT_NEAR(later->Length(), now->Length(), 0.001) << "known before the samples are";
        EXPECT_FALSE(later->IsStreamed());
        const auto expected = now->Samples();
        const auto samples = later->Samples();
        // With both ends given, std::equal also fails when the lengths differ, so a clip that lost
        // its tail cannot pass.
        EXPECT_TRUE(std::equal(samples.begin(), samples.end(), expected.begin(), expected.end()));
    }
}

TEST(AudioClipTest, AStreamedClipKnowsItsLengthWithoutDecoding) {
    auto clip = AudioClip::Stream(OggTone(2.0f), "music");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->IsStreamed());
    EXPECT_NEAR(clip->Length(), 2.0f, 0.01);
    EXPECT_TRUE(clip->Samples().empty());
}

TEST(AudioClipTest, EncodingIsTheSameOnEveryRun) {
    EXPECT_EQ(OggTone(0.3f), OggTone(0.3f));
    // A different length must change the bytes, which shows that the comparison above can tell two
    // encodings apart.
    EXPECT_NE(OggTone(0.3f), OggTone(0.4f));
}

}  // namespace
