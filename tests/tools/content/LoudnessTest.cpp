#include "tools/content/Loudness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace wobblo::content {
namespace {

std::vector<float> Sine(double hz, double dbfs, double seconds, int rate, double phase = 0) {
    const double amplitude = std::pow(10.0, dbfs / 20.0);
    std::vector<float> out(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate + phase));
    return out;
}

std::vector<float> Joined(std::vector<float> first, const std::vector<float>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The reference points of the measurement: a full-scale 997 Hz sine in one channel reads -3.01
// LUFS at any sample rate, quiet passages are gated out (ungated, a tone followed by as long a
// silence would read 3 dB lower; the blocks over the edge still count), and rumble hardly counts.
// The figures that are not round are what ffmpeg's ebur128 filter reads for the same signals.
TEST(LoudnessTest, ReadsTheReferenceSignalsAsBroadcastersDo) {
    struct Case {
        const char* name;
        std::vector<float> samples;
        int rate;
        double lufs;
    };
    const std::vector<Case> cases = {
        {"full-scale sine", Sine(997, 0, 3, 48000), 48000, -3.01},
        {"full-scale sine at 44.1 kHz", Sine(997, 0, 3, 44100), 44100, -3.01},
        {"sine at -20 dBFS", Sine(997, -20, 3, 44100), 44100, -23.01},
        {"a click shorter than a block", Sine(997, -20, 0.1, 44100), 44100, -23.01},
        {"sine, then as long a silence", Joined(Sine(997, -20, 2, 44100), std::vector<float>(88200, 0.0f)), 44100, -23.35},
        {"sine, then as long a murmur 30 dB under it", Joined(Sine(997, -20, 2, 44100), Sine(997, -50, 2, 44100)), 44100, -23.35},
        {"treble counts for more", Sine(4000, -20, 3, 44100), 44100, -19.7},
        {"rumble at 20 Hz hardly counts", Sine(20, -20, 3, 44100), 44100, -37.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(IntegratedLoudness(c.samples, c.rate), c.lufs, 0.25) << c.name;
    EXPECT_EQ(IntegratedLoudness(std::vector<float>(44100, 0.0f), 44100), -INFINITY);
    EXPECT_EQ(IntegratedLoudness({}, 44100), -INFINITY);
}

// A sine a quarter of the rate whose samples all fall at 45 degrees: they reach only 0.707, the
// wave between them reaches 1.
TEST(LoudnessTest, TruePeakFindsTheWaveBetweenItsSamples) {
    const std::vector<float> between = Sine(11025, 0, 0.5, 44100, std::numbers::pi / 4);
    float samplePeak = 0;
    for (float s : between) samplePeak = std::max(samplePeak, std::abs(s));
    EXPECT_NEAR(20 * std::log10(samplePeak), -3.01, 0.01);
    EXPECT_NEAR(TruePeak(between), 0.0, 0.15);
    EXPECT_NEAR(TruePeak(Sine(997, -6, 0.5, 44100)), -6.0, 0.05);
    EXPECT_EQ(TruePeak(std::vector<float>(100, 0.0f)), -INFINITY);
}

// Speech has a few peaks far above its average. They are held under the ceiling without the
// rest of the clip giving up its loudness; only a clip of nothing but peaks stays quieter.
TEST(LoudnessTest, NormalisingMeetsTheTargetWithThePeaksHeldUnderTheCeiling) {
    const auto quiet = Normalised(Sine(997, -40, 2, 44100), 44100, -16, -1);
    EXPECT_NEAR(IntegratedLoudness(quiet, 44100), -16, 0.1);
    EXPECT_LT(TruePeak(quiet), -1);

    std::vector<float> peaky = Sine(997, -40, 2, 44100);
    const std::vector<float> burst = Sine(997, -20, 0.01, 44100);
    for (std::size_t at = 0; at + burst.size() < peaky.size(); at += 22050)
        std::copy(burst.begin(), burst.end(), peaky.begin() + static_cast<std::ptrdiff_t>(at));
    const auto held = Normalised(peaky, 44100, -16, -1);
    EXPECT_NEAR(IntegratedLoudness(held, 44100), -16, 0.1);
    EXPECT_LE(TruePeak(held), -1);

    std::vector<float> spikes(44100, 0.0f);
    for (std::size_t i = 0; i < spikes.size(); i += 4410) spikes[i] = 0.01f;
    const auto capped = Normalised(spikes, 44100, -16, -1);
    EXPECT_LE(TruePeak(capped), -1);
    EXPECT_LT(IntegratedLoudness(capped, 44100), -20);

    EXPECT_EQ(Normalised(std::vector<float>(10, 0.0f), 44100, -16, -1), std::vector<float>(10, 0.0f));
}

}  // namespace
}  // namespace wobblo::content
