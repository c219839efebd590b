/*
 * Runs tweens whose callbacks kill, create or hold tweens while the manager is still updating
 * them. Each test builds its tweens, steps the virtual clock by whole frames of 1/60 s, then
 * checks values and kill counts.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/tween/TweenManager.hpp"

namespace engine::tween {
namespace {

// Callbacks run in the middle of the tween update; whatever they do to tweens must be safe.
class TweenCallbacks : public testing::Test {
protected:
    Engine engine{EngineOptions{.virtualClock = true}};
    float a = 0;
    float b = 0;
};

TEST_F(TweenCallbacks, TweenMayKillItselfFromItsOwnUpdate) {
    int updates = 0;
    int kills = 0;
    // Declared before the tween is built because the callback refers to the variable, which is
    // assigned by the time a frame runs.
    Tween self;
    self = Value(0, 1, 1, [&](float v) { a = v; }).OnUpdate([&] {
        ++updates;
        self.Kill();
    });
    self.OnKill([&] { ++kills; });
    engine.RunFrames(5);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenCallbacks, TweenMayKillAnotherBeforeItMoves) {
    Tween victim;
    // Created first and so updated first: its start callback kills the victim in the same frame,
    // before the victim's setter has run once.
    Value(0, 1, 1, [&](float v) { a = v; }).OnStart([&] { victim.Kill(); });
    victim = Value(0, 1, 1, [&](float v) { b = v; });
    engine.RunFrames(5);
    EXPECT_GT(a, 0);
    EXPECT_EQ(b, 0);
}

TEST_F(TweenCallbacks, CompletionMayStartTheNextTweenWhichMovesFromTheNextUpdate) {
    Tween next;
    // 0.05 s is three frames, so this completes in frame 3. The tween created there first moves in
    // frame 4 and ends in frame 6.
    Value(0, 1, 0.05f, [&](float v) { a = v; }).OnComplete([&] {
        next = Value(0, 1, 0.05f, [&](float v) { b = v; }).SetEase(Ease::Linear);
    });
    engine.RunFrames(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(next.IsPlaying());
    engine.RunFrames(3);
    EXPECT_EQ(b, 1);
}

TEST_F(TweenCallbacks, KillAllFromInsideASequenceCallback) {
    int kills = 0;
    Value(0, 1, 1, nullptr).OnKill([&] { ++kills; });
    // The callback is due at 0.05 s, in frame 3. KillAll must reach the tween made before the
    // sequence, the one made after it and the sequence running the callback, hence three kills.
    NewSequence().Append(Value(0, 1, 0.05f, nullptr)).AppendCallback([] { KillAll(); }).OnKill([&] { ++kills; });
    Value(0, 1, 1, nullptr).OnKill([&] { ++kills; });
    engine.RunFrames(5);
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenCallbacks, CallbackHoldingItsOwnHandleDoesNotKeepTheTweenAlive) {
    std::weak_ptr<detail::TweenCore> core;
    {
        Tween self = Value(0, 1, 0.05f, nullptr);
        // The captured copy makes a cycle: the tween owns the callback, which holds the tween.
        // Completion has to break it, or the weak pointer would never expire.
        self.OnComplete([self] { EXPECT_TRUE(self.IsComplete()); });
        core = self.Core();
    }
    engine.RunFrames(3);
    EXPECT_TRUE(core.expired());
}

}  // namespace
}  // namespace engine::tween
