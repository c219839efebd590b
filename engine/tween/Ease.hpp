#pragma once

#include <functional>

namespace engine::tween {

// The usual easing curves (Robert Penner's set). Back overshoots by 1.70158; elastic swings with
// period 0.3 of the duration.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// A caller's own curve: takes the linear progress from 0 to 1 and returns the eased progress.
using EaseFunction = std::function<float(float)>;

// The eased progress for a linear progress `t`. Every curve starts exactly at 0 and ends exactly at
// 1 (t is clamped to that range), so a tween lands on its end value whatever its curve.
float Evaluate(Ease ease, float t);

}  // namespace engine::tween
