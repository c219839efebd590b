#include "tools/content/Loudness.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <numbers>

namespace wobblo::content {

namespace {

constexpr double kSilence = -std::numeric_limits<double>::infinity();

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;

    double Step(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages, a high shelf of about +4 dB from 1.7 kHz up and a high-pass at
// 38 Hz, derived from their analogue prototypes so that any sample rate gets the same curve.
Biquad Shelf(int rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad HighPass(int rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double BlockLoudness(double meanSquare) { return -0.691 + 10.0 * std::log10(meanSquare); }

}  // namespace

double IntegratedLoudness(std::span<const float> samples, int rate) {
    if (samples.empty() || rate <= 0) return kSilence;
    Biquad shelf = Shelf(rate), highPass = HighPass(rate);
    std::vector<double> power(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double y = highPass.Step(shelf.Step(samples[i]));
        power[i] = y * y;
    }
    // Running sums give each block's mean square without adding it up again.
    std::vector<double> sum(power.size() + 1, 0.0);
    for (std::size_t i = 0; i < power.size(); ++i) sum[i + 1] = sum[i] + power[i];

    const std::size_t block = std::min(power.size(), static_cast<std::size_t>(std::lround(0.4 * rate)));
    const std::size_t step = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(0.1 * rate)));
    std::vector<double> blocks;
    for (std::size_t start = 0; start + block <= power.size(); start += step)
        blocks.push_back((sum[start + block] - sum[start]) / static_cast<double>(block));

    const auto gatedMean = [&blocks](double gate) {
        double total = 0;
        std::size_t count = 0;
        for (double z : blocks)
            if (z > 0 && BlockLoudness(z) > gate) total += z, ++count;
        return count > 0 ? total / static_cast<double>(count) : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0) return kSilence;
    const double relative = gatedMean(BlockLoudness(absolute) - 10.0);
    return relative > 0 ? BlockLoudness(relative) : kSilence;
}

double TruePeak(std::span<const float> samples) {
    // Hann-windowed sinc interpolation at a quarter, a half and three quarters of the way between
    // samples; twelve neighbours on each side keep the error well under a tenth of a dB.
    constexpr int kOversample = 4, kReach = 12;
    double taps[kOversample][2 * kReach];
    for (int phase = 1; phase < kOversample; ++phase) {
        for (int j = -kReach + 1; j <= kReach; ++j) {
            const double x = j - static_cast<double>(phase) / kOversample;  // distance from the point sought
            const double sinc = std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * x / (kReach + 1));
            taps[phase][j + kReach - 1] = sinc * window;
        }
    }
    const auto count = static_cast<std::ptrdiff_t>(samples.size());
    double peak = 0;
    for (std::ptrdiff_t n = 0; n < count; ++n) {
        peak = std::max(peak, static_cast<double>(std::abs(samples[n])));
        for (int phase = 1; phase < kOversample; ++phase) {
            double value = 0;
            for (int j = -kReach + 1; j <= kReach; ++j) {
                const std::ptrdiff_t at = n + j;
                if (at >= 0 && at < count) value += samples[at] * taps[phase][j + kReach - 1];
            }
            peak = std::max(peak, std::abs(value));
        }
    }
    return peak > 0 ? 20.0 * std::log10(peak) : kSilence;
}

namespace {

// The peaks above `ceiling` (a sample level) turned down, and only they: the gain dips in a 5 ms
// ramp before each one and comes back as slowly after it, so the words keep their shape. The gain
// at a sample is the mean, over the ramp, of the lowest gains needed nearby, so no sample passes
// the ceiling.
std::vector<float> Limited(const std::vector<float>& samples, int rate, float ceiling) {
    const auto reach = static_cast<std::ptrdiff_t>(std::max(1L, std::lround(0.005 * rate)));
    const auto count = static_cast<std::ptrdiff_t>(samples.size());
    const auto needed = [&](std::ptrdiff_t i) {
        const float level = std::abs(samples[static_cast<std::size_t>(i)]);
        return level > ceiling ? ceiling / level : 1.0f;
    };
    // The lowest gain needed within `reach` of each sample, kept in a queue of rising gains.
    std::vector<double> lowest(samples.size());
    std::deque<std::ptrdiff_t> window;
    for (std::ptrdiff_t i = 0, next = 0; i < count; ++i) {
        for (; next < count && next <= i + reach; ++next) {
            while (!window.empty() && needed(window.back()) >= needed(next)) window.pop_back();
            window.push_back(next);
        }
        while (window.front() < i - reach) window.pop_front();
        lowest[static_cast<std::size_t>(i)] = needed(window.front());
    }
    std::vector<double> sum(samples.size() + 1, 0.0);
    for (std::size_t i = 0; i < lowest.size(); ++i) sum[i + 1] = sum[i] + lowest[i];
    std::vector<float> out(samples.size());
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        const std::ptrdiff_t from = std::max<std::ptrdiff_t>(0, i - reach), to = std::min(count, i + reach + 1);
        const double gain = (sum[static_cast<std::size_t>(to)] - sum[static_cast<std::size_t>(from)]) / static_cast<double>(to - from);
        out[static_cast<std::size_t>(i)] = static_cast<float>(samples[static_cast<std::size_t>(i)] * gain);
    }
    return out;
}

std::vector<float> Scaled(std::vector<float> samples, double gainDb) {
    const auto gain = static_cast<float>(std::pow(10.0, gainDb / 20.0));
    for (float& s : samples) s *= gain;
    return samples;
}

}  // namespace

std::vector<float> Normalised(std::vector<float> samples, int rate, double targetLufs, double ceilingDbtp) {
    const double loudness = IntegratedLoudness(samples, rate);
    if (!std::isfinite(loudness)) return samples;
    // The limiter takes some loudness away with the peaks, so the gain is found again a few times.
    // Its sample ceiling sits half a dB under the true-peak one, for the wave between samples.
    const auto sampleCeiling = static_cast<float>(std::pow(10.0, (ceilingDbtp - 0.5) / 20.0));
    // Limiting is for the odd peak; a clip that would need more than 10 dB of it stays quieter.
    const double plainGainDb = targetLufs - loudness, mostGainDb = plainGainDb + 10;
    double gainDb = plainGainDb;
    std::vector<float> out;
    for (int attempt = 0; attempt < 6; ++attempt) {
        out = Limited(Scaled(samples, gainDb), rate, sampleCeiling);
        const double missing = targetLufs - IntegratedLoudness(out, rate);
        if (std::abs(missing) < 0.05) break;
        gainDb = std::min(gainDb + missing, mostGainDb);
    }
    const double peak = TruePeak(out);
    return peak > ceilingDbtp ? Scaled(std::move(out), ceilingDbtp - peak) : out;
}

}  // namespace wobblo::content
