/*
 * Clamps the due time: at 50 frames per second the result lies 5 to 20 ms after `frameStart`.
 */
#include "engine/core/FramePacing.hpp"

#include <algorithm>

namespace engine {

double NextFrameStart(double frameStart, int targetFrameRate, std::optional<double> nextDue) {
    const double frame = 1.0 / targetFrameRate;
    const double whole = frameStart + frame;
    if (!nextDue) return whole;
    return std::clamp(*nextDue, frameStart + frame / 4, whole);
}

}  // namespace engine
