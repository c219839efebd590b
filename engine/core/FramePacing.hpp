#pragma once

#include <optional>

namespace engine {

// When the run loop starts its next frame: a whole frame after this one started, or sooner when
// something timed comes due before that (`nextDue`, as Engine::NextDueTime gives it), so that a
// wait of 0.8 s ends after 0.8 s and not up to a frame later. Never sooner than a quarter of a
// frame after this one started: a task that keeps waiting a millisecond must not spin the loop.
double NextFrameStart(double frameStart, int targetFrameRate, std::optional<double> nextDue);

}  // namespace engine
