#pragma once

#include <span>
#include <vector>

namespace wobblo::content {

// How loud a mono clip sounds, the way broadcasters measure it (EBU R128): the samples pass a
// K-weighting filter, which hears a little more of the treble and none of the rumble, and the mean
// power of 400 ms blocks is gated so that pauses do not pull the figure down. In LUFS; minus
// infinity for silence. A clip shorter than one block is measured as a single block of its length,
// so a click has a loudness too.
double IntegratedLoudness(std::span<const float> samples, int rate);

// The highest level the waveform reaches between its samples as well as on them, estimated by
// four-times oversampling; in dB relative to full scale (dBTP), minus infinity for silence.
double TruePeak(std::span<const float> samples);

// The clip scaled to `targetLufs`, its true peak held under `ceilingDbtp` by a limiter that turns
// down only the peaks. A clip that is nothing but peaks ends up quieter than the target, as loud
// as the ceiling lets it be. Silence stays silence.
std::vector<float> Normalised(std::vector<float> samples, int rate, double targetLufs, double ceilingDbtp);

}  // namespace wobblo::content
