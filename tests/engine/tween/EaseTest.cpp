/*
 * Checks the easing function Evaluate in three ways: exact end points for every listed curve,
 * sample values worked out from the usual easing formulas, and the symmetry between In and Out
 * curves. Evaluate needs no engine or clock, so these are plain tests without a fixture.
 */
#include "engine/tween/Ease.hpp"

#include <gtest/gtest.h>

namespace engine::tween {
namespace {

// Kept by hand: a curve added to Ease gets its end points checked only once it is listed here.
constexpr Ease kAllEases[] = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,      Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,     Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,     Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo, Ease::InCirc,     Ease::OutCirc,      Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,      Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        // Exact comparison rather than a tolerance, because a tween has to land precisely on its
        // target, even for curves built from powers or sines that would otherwise miss by a
        // rounding error.
        EXPECT_EQ(Evaluate(ease, 0), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1), 1.0f);
        // Progress outside the range is clamped rather than extrapolated.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
    }
}

TEST(TweenEase, CurvesPassThroughTheirKnownPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Examples: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125; InExpo at 0.5 is 2^-5 = 0.03125;
    // InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2. The Back curves leave the 0 to 1 range on
    // purpose, and OutElastic first crosses 1 at 0.075, a quarter of its 0.3 period.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InOutQuint, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::OutElastic, 0.075f, 1.0f},
        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.t);
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(TweenEase, InCurvesMirrorTheirOutCurves) {
    // InOut curves are absent because they have no separate partner to compare with.
    const std::pair<Ease, Ease> pairs[] = {
        {Ease::InSine, Ease::OutSine},   {Ease::InQuad, Ease::OutQuad},   {Ease::InCubic, Ease::OutCubic},
        {Ease::InQuart, Ease::OutQuart}, {Ease::InQuint, Ease::OutQuint}, {Ease::InExpo, Ease::OutExpo},
        {Ease::InCirc, Ease::OutCirc},   {Ease::InBack, Ease::OutBack},   {Ease::InElastic, Ease::OutElastic},
        {Ease::InBounce, Ease::OutBounce},
    };
    for (auto [in, out] : pairs) {
        // None of the points is 0.5, where both sides would be evaluated at the same progress.
        for (float t : {0.1f, 0.35f, 0.8f}) {
            SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(in) << " at " << t);
            // An In curve is its Out curve turned half way round: InQuad at 0.1 is 0.01, and
            // OutQuad at 0.9 is 0.99.
            EXPECT_NEAR(Evaluate(in, t), 1 - Evaluate(out, 1 - t), 1e-5f);
        }
    }
}

}  // namespace
}  // namespace engine::tween
