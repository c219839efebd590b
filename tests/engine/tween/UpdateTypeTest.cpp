/*
 * Checks when tweens move: fixed ones with the fixed steps, late ones after the components'
 * Update. The virtual clock sets how far a frame goes, so the tests can count frames and compare
 * alpha after them. One case also shows that a time scale of 0 does not hold back an unscaled
 * fixed tween.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace engine::tween {
namespace {

struct FixedCase {
    const char* name;
    bool unscaled;
    float timeScale;
};

class TweenFixedUpdate : public testing::TestWithParam<FixedCase> {};

// Frames of 1/32 s and fixed steps of 1/16 s: one fixed step every second frame.
TEST_P(TweenFixedUpdate, MovesOnlyInFixedSteps) {
    Engine engine{EngineOptions{.virtualClock = true, .frameStep = 1.0 / 32}};
    engine.SetFixedDeltaTime(1.0f / 16);
    engine.SetTimeScale(GetParam().timeScale);
    auto* group = SceneObject::Create("Panel")->AddComponent<CanvasGroup>();
    Fade(*group, 0, 0.25f).SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed, GetParam().unscaled);

    // The fade takes 0.25 / (1/16) = 4 fixed steps of 0.25 each. Frame 1 brings half a step, so
    // alpha is still 1; frame 2 completes it and alpha is 0.75.
    const float expected[] = {1, 0.75f, 0.75f, 0.5f, 0.5f, 0.25f, 0.25f, 0};
    for (float alpha : expected) {
        engine.RunFrame();
        EXPECT_FLOAT_EQ(group->alpha, alpha) << "after frame " << engine.FrameCount();
    }
}

INSTANTIATE_TEST_SUITE_P(, TweenFixedUpdate,
                         testing::Values(FixedCase{"Scaled", false, 1}, FixedCase{"Unscaled", true, 1},
                                         FixedCase{"UnscaledWithTimeStopped", true, 0}),
                         [](const testing::TestParamInfo<FixedCase>& testCase) { return std::string(testCase.param.name); });

TEST(TweenLateUpdate, LateTweenMovesAfterTheComponentsUpdate) {
    struct Reader : Component {
        const CanvasGroup* group = nullptr;
        float seen = -1;
        void Update() override { seen = group->alpha; }
    };
    Engine engine{EngineOptions{.virtualClock = true}};
    SceneObject* panel = SceneObject::Create("Panel");
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* reader = panel->AddComponent<Reader>();
    reader->group = group;
    engine.RunFrame();
    Fade(*group, 0, 0.05f).SetUpdateType(UpdateType::Late);
    engine.RunFrames(3);
    EXPECT_EQ(group->alpha, 0.0f);
    // In the third frame Update ran before the fade reached 0, so the reader still holds the value
    // from the frame before; the next Update sees 0.
    EXPECT_GT(reader->seen, 0.0f);
    engine.RunFrame();
    EXPECT_EQ(reader->seen, 0.0f);
}

}  // namespace
}  // namespace engine::tween
