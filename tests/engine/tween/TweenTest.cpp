/*
 * Checks how a single tween plays: its timing, delay, callbacks, relative and reversed ends,
 * pausing, restarting and early ending. The fixture gives an engine on a virtual clock and one
 * CanvasGroup, and most tests fade the group's alpha and step an exact number of frames before
 * reading it. Handles are kept past the end of their tweens, because they must still answer then.
 * The last test makes its own engines, since it is about what happens when one goes and another
 * comes.
 */
#include "engine/tween/Tween.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace engine::tween {
namespace {

// Every frame of the virtual clock is 1/60 s: a 0.2 s tween takes 12 frames.
class TweenPlayback : public testing::Test {
protected:
    Engine engine{EngineOptions{.virtualClock = true}};
    // The fades below count on the alpha of a new group being 1.
    CanvasGroup* group = SceneObject::Create("Panel")->AddComponent<CanvasGroup>();
};

TEST_F(TweenPlayback, FadeLandsOnItsEndValueOnTheFrameItsDurationEnds) {
    Tween fade = Fade(*group, 0, 0.2f).SetEase(Ease::Linear);
    // 6 of 12 frames bring the alpha from 1 to 0.5; after 11 frames a twelfth of the way is still
    // left.
    engine.RunFrames(6);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    engine.RunFrames(5);
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_TRUE(fade.IsPlaying());

    engine.RunFrame();
    // The comparison is exact: the last frame must land on the end value itself, not on a rounded
    // step close to it.
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_TRUE(fade.IsComplete());
    EXPECT_FALSE(fade.IsActive());
}

TEST_F(TweenPlayback, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    int starts = 0;
    Tween fade = Fade(*group, 0, 0.2f).SetDelay(0.1f).SetEase(Ease::Linear).OnStart([&] { ++starts; });
    // The delay of 0.1 s takes 6 frames, so after 5 the tween is one frame short of starting.
    engine.RunFrames(5);
    EXPECT_EQ(starts, 0);
    // A change made during the delay is where the tween starts from.
    group->alpha = 0.5f;
    engine.RunFrame();
    EXPECT_EQ(starts, 1);
    // Half of the way from 0.5, the value set during the delay, to 0 gives 0.25. Starting from the
    // old alpha of 1 would give 0.5.
    engine.RunFrames(6);
    EXPECT_NEAR(group->alpha, 0.25f, 1e-4f);
    engine.RunFrames(6);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(fade.IsActive());
}

TEST_F(TweenPlayback, CallbacksRunInOrderAndOnce) {
    std::vector<std::string> calls;
    // The returned closure copies the name, because the parameter is gone by the time a callback
    // runs.
    auto note = [&](std::string name) { return [&calls, name] { calls.push_back(name); }; };
    Fade(*group, 0, 0.05f)
        .OnStart(note("start"))
        .OnUpdate(note("update"))
        .OnStepComplete(note("step"))
        .OnComplete(note("complete"))
        .OnKill(note("kill"));
    // 0.05 s is 3 frames, hence three updates. The 7 frames after that would show a callback that
    // ran again.
    engine.RunFrames(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "update", "update", "step", "complete", "kill"}));
}

TEST_F(TweenPlayback, FromJumpsToTheGivenValueAndMovesBackToTheCurrentOne) {
    Tween fade = Fade(*group, 1, 0.2f).From(0.0f).SetDelay(0.5f);
    EXPECT_EQ(group->alpha, 0.0f);
    // 30 frames of delay and 12 of movement. The jump to 0 was already visible before any of them.
    engine.RunFrames(42);
    EXPECT_EQ(group->alpha, 1.0f);
}

TEST_F(TweenPlayback, RelativeEndIsAnOffsetFromTheStart) {
    SceneObject* ball = SceneObject::Create("Ball");
    ball->GetTransform().localPosition = {2, 3};
    // The end is 2 + 5 = 7 on x, and y has to stay at 3.
    LocalMoveX(*ball, 5, 0.1f).SetRelative();
    engine.RunFrames(6);
    EXPECT_EQ(ball->GetTransform().localPosition, Vector3(7, 3));
}

TEST_F(TweenPlayback, PauseHoldsTimeAndPlayGoesOn) {
    Tween fade = Fade(*group, 0, 0.2f).SetEase(Ease::Linear);
    engine.RunFrames(3);
    fade.Pause();
    // The tween stands at 3 of 12 frames, which is 0.25; the 30 paused frames must not count, so 9
    // more finish it.
    engine.RunFrames(30);
    EXPECT_NEAR(fade.ElapsedPercentage(), 0.25f, 1e-4f);
    EXPECT_FALSE(fade.IsPlaying());
    fade.Play();
    engine.RunFrames(9);
    EXPECT_EQ(group->alpha, 0.0f);
}

TEST_F(TweenPlayback, FinishedTweenWithoutAutoKillCanBeRestarted) {
    int completions = 0;
    Tween fade = Fade(*group, 0, 0.2f).SetAutoKill(false).OnComplete([&] { ++completions; });
    engine.RunFrames(12);
    EXPECT_TRUE(fade.IsActive());
    EXPECT_TRUE(fade.IsComplete());

    fade.Restart();
    // No frame has run since Restart, so the rewind itself writes the start value.
    EXPECT_EQ(group->alpha, 1.0f);
    engine.RunFrames(12);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenPlayback, CompleteAndKillWithCompleteJumpToTheEnd) {
    int completions = 0;
    Tween first = Fade(*group, 0, 1).OnComplete([&] { ++completions; });
    engine.RunFrame();
    first.Complete();
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(first.IsActive());

    Tween second = Fade(*group, 1, 1).OnComplete([&] { ++completions; });
    // The second fade is ended before its first frame, yet it must still reach 1 and report its
    // completion.
    second.Kill(true);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenPlayback, HandleOfAGoneTweenIsHarmless) {
    int kills = 0;
    Tween fade = Fade(*group, 0, 0.2f).OnKill([&] { ++kills; });
    fade.Kill();
    fade.Kill();
    // The calls on a killed tween can be chained but do nothing: the callback set here would fail
    // the test if Complete reached it.
    fade.Restart().Play().SetDelay(1).OnComplete([] { FAIL(); });
    fade.Complete();
    engine.RunFrames(20);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(fade.IsActive());

    Tween empty;
    empty.SetEase(Ease::InBack).Pause().Kill();
    EXPECT_FALSE(empty.IsActive());
    EXPECT_EQ(empty.Elapsed(), 0.0f);
}

TEST_F(TweenPlayback, UnscaledTweensMoveWhileTheTimeScaleIsZero) {
    CanvasGroup* other = SceneObject::Create("Other")->AddComponent<CanvasGroup>();
    engine.SetTimeScale(0);
    Fade(*group, 0, 0.2f).SetUpdate(true);
    Fade(*other, 0, 0.2f);
    engine.RunFrames(12);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(other->alpha, 1.0f);
}

TEST(TweenEngine, TweensGoWithTheirEngineAndTheNextEngineGetsAFreshManager) {
    // Declared outside the block so that the handle outlives the engine that ran its tween.
    Tween left;
    {
        Engine first{EngineOptions{.virtualClock = true}};
        left = Fade(*SceneObject::Create("Panel")->AddComponent<CanvasGroup>(), 0, 1);
        first.RunFrame();
    }
    EXPECT_FALSE(left.IsActive());

    Engine second{EngineOptions{.virtualClock = true}};
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
    auto* group = SceneObject::Create("Panel")->AddComponent<CanvasGroup>();
    Fade(*group, 0, 0.2f);
    second.RunFrames(12);
    EXPECT_EQ(group->alpha, 0.0f);
}

}  // namespace
}  // namespace engine::tween
