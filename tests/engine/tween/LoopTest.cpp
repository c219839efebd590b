/*
 * Checks what a looping tween shows at loop boundaries, and that a sequence looping around a tween
 * gives the same values as the tween looping itself. A virtual clock advances time by frames, so
 * 0.1 s is six frames and the values can be worked out by hand. The parameterised cases take one
 * tween through three loops; the endless spinner checks that turns add up and that Restart undoes
 * them.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Shortcuts.hpp"

namespace engine::tween {
namespace {

struct LoopCase {
    const char* name;
    LoopType type;
    bool inSequence;  // the loops belong to a sequence around the tween instead of the tween
    // The value after frames 6 (end of the first loop), 7, 12 (end of the second) and 18 (the end).
    std::array<float, 4> expected;
};

class TweenLoops : public testing::TestWithParam<LoopCase> {
protected:
    Engine engine{EngineOptions{.virtualClock = true}};
};

// A 0.1 s linear tween from 0 to 10, played three times.
TEST_P(TweenLoops, ValuesAtLoopBoundaries) {
    const LoopCase& c = GetParam();
    float value = 0;
    int steps = 0;
    Tween tween = Value(0, 10, 0.1f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    // Loops, step callback and end checks go to `looping`: the tween itself, or the sequence
    // around it.
    Tween looping = tween;
    if (c.inSequence) looping = NewSequence().Append(tween);
    looping.SetLoops(3, c.type).OnStepComplete([&] { ++steps; });

    const int frames[] = {6, 7, 12, 18};
    int ran = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        engine.RunFrames(frames[i] - ran);
        ran = frames[i];
        EXPECT_NEAR(value, c.expected[i], 1e-3f) << "after frame " << frames[i];
    }
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(looping.IsComplete());
    EXPECT_EQ(looping.CompletedLoops(), 3);
}

INSTANTIATE_TEST_SUITE_P(, TweenLoops,
                         testing::Values(LoopCase{"Restart", LoopType::Restart, false, {10, 1.6667f, 10, 10}},
                                         LoopCase{"Yoyo", LoopType::Yoyo, false, {10, 8.3333f, 0, 10}},
                                         LoopCase{"Incremental", LoopType::Incremental, false, {10, 11.6667f, 20, 30}},
                                         LoopCase{"RestartInSequence", LoopType::Restart, true, {10, 1.6667f, 10, 10}},
                                         LoopCase{"YoyoInSequence", LoopType::Yoyo, true, {10, 8.3333f, 0, 10}},
                                         LoopCase{"IncrementalInSequence", LoopType::Incremental, true, {10, 11.6667f, 20, 30}}),
                         [](const testing::TestParamInfo<LoopCase>& testCase) { return std::string(testCase.param.name); });

TEST(TweenLoopsEndless, SpinnerJumpsAnEighthTurnEveryTenthOfASecond) {
    Engine engine{EngineOptions{.virtualClock = true}};
    SceneObject* spinner = SceneObject::Create("Spinner");
    Sequence spin = NewSequence()
                        .AppendInterval(0.1f)
                        .Append(LocalRotate(*spinner, {0, 0, 45}, 0))
                        .SetLoops(-1, LoopType::Incremental);
    const float& angle = spinner->GetTransform().localEulerAngles.z;
    // The interval takes six frames and the rotation none, so the angle jumps at frames 6 and 12.
    engine.RunFrames(5);
    EXPECT_EQ(angle, 0);
    engine.RunFrame();
    EXPECT_EQ(angle, 45);
    engine.RunFrames(5);
    EXPECT_EQ(angle, 45);
    engine.RunFrame();
    EXPECT_EQ(angle, 90);
    // Frame 48 ends loop 8, and 8 * 45 = 360: the angle is not wrapped back to 0.
    engine.RunFrames(36);
    EXPECT_EQ(angle, 360);

    // Restarting goes back to the first start, delay and all.
    spin.Restart();
    EXPECT_EQ(angle, 0);
    engine.RunFrames(6);
    EXPECT_EQ(angle, 45);
    EXPECT_TRUE(spin.IsPlaying());
}

}  // namespace
}  // namespace engine::tween
