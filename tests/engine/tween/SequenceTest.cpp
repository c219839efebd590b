/*
 * Checks how sequences place tweens, intervals and callbacks on one timeline, and that they take
 * over control of what they hold. Most tests log named events with the frame in which they fire,
 * so a single comparison covers both order and timing. At 60 frames a second, 0.05 s is three
 * frames.
 */
#include "engine/tween/Sequence.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/tween/TweenManager.hpp"

namespace engine::tween {
namespace {

class TweenSequence : public testing::Test {
protected:
    // Records (event, frame) pairs.
    std::function<void()> Note(std::string event) {
        // The name is copied because the callback outlives this call; the frame number is read
        // when the event fires.
        return [this, event] { events.emplace_back(event, static_cast<int>(engine.FrameCount())); };
    }
    // A tween with no setter, used only for its timing and its two logged events.
    Tween Step(const std::string& name, float duration) {
        return Value(0, 1, duration, nullptr).OnStart(Note(name + " start")).OnComplete(Note(name + " done"));
    }

    Engine engine{EngineOptions{.virtualClock = true}};
    std::vector<std::pair<std::string, int>> events;
};

TEST_F(TweenSequence, PlaysAppendedJoinedIntervalsAndCallbacksInTimeOrder) {
    // Timeline in seconds: a from 0 to 0.1 with b from 0 to 0.05 beside it, a gap to 0.2, the
    // callback there, then c to 0.3. The inserted callback sits at 0.15, inside the gap, without
    // moving anything.
    Sequence sequence = NewSequence()
                            .Append(Step("a", 0.1f))
                            .Join(Step("b", 0.05f))
                            .AppendInterval(0.1f)
                            .AppendCallback(Note("callback"))
                            .Append(Step("c", 0.1f))
                            .InsertCallback(0.15f, Note("inserted"))
                            .OnComplete(Note("sequence done"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.3f);
    engine.RunFrames(20);
    // Events sharing a frame keep timeline order: at frame 12 the callback precedes c, and at
    // frame 18 c finishes before the sequence reports done.
    const std::vector<std::pair<std::string, int>> expected = {
        {"a start", 1}, {"b start", 1},  {"b done", 3},  {"a done", 6},         {"inserted", 9},
        {"callback", 12}, {"c start", 12}, {"c done", 18}, {"sequence done", 18},
    };
    EXPECT_EQ(events, expected);
}

TEST_F(TweenSequence, PrependIntervalAndNestedDelayShiftTheTimeline) {
    // The prepended 0.1 s plus a's own delay of 0.05 s start it at 0.15 s, frame 9. Insert comes
    // after the shift, so b really starts at 0.
    NewSequence().Append(Step("a", 0.05f).SetDelay(0.05f)).PrependInterval(0.1f).Insert(0, Step("b", 0.05f));
    engine.RunFrames(20);
    const std::vector<std::pair<std::string, int>> expected = {
        {"b start", 1}, {"b done", 3}, {"a start", 9}, {"a done", 12}};
    EXPECT_EQ(events, expected);
}

TEST_F(TweenSequence, OwnsItsTweens) {
    int kills = 0;
    Tween nested = Step("a", 1).OnKill([&] { ++kills; });
    Sequence sequence = NewSequence().Append(nested);
    // The nested tween no longer counts by itself; only the sequence is active.
    EXPECT_EQ(TweenManager::ActiveCount(), 1);

    // Controls of a nested tween belong to its sequence.
    nested.Pause();
    nested.Kill();
    engine.RunFrames(3);
    EXPECT_TRUE(nested.IsActive());
    // Three frames have passed for the nested tween although it was told to pause and die.
    EXPECT_NEAR(nested.Elapsed(), 0.05f, 1e-4f);

    sequence.Kill();
    EXPECT_FALSE(nested.IsActive());
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenSequence, EaseOfTheSequenceBendsItsWholeTimeline) {
    float value = 0;
    // After 6 of 12 frames the sequence is at half time, which OutQuad turns into 0.75; the linear
    // tween inside then shows 7.5.
    NewSequence().Append(Value(0, 10, 0.2f, [&](float v) { value = v; }).SetEase(Ease::Linear)).SetEase(Ease::OutQuad);
    engine.RunFrames(6);
    EXPECT_NEAR(value, 7.5f, 1e-3f);
}

TEST_F(TweenSequence, RestartingLoopRewindsTweensOfTheSameValueToTheFirstStart) {
    SceneObject* dot = SceneObject::Create("Dot");
    const Vector3& scale = dot->GetTransform().localScale;
    // The second tween starts from the 1.5 the first one leaves. On the second loop the first must
    // start from 1 again, not from the 2 that is showing.
    NewSequence()
        .Append(Scale(*dot, 1.5f, 0.1f))
        .Append(Scale(*dot, 2.0f, 0.1f))
        .SetLoops(2, LoopType::Restart);
    engine.RunFrames(12);
    EXPECT_EQ(scale, Vector3(2, 2, 2));
    engine.RunFrame();
    // Frame 13 is the first of the second loop; a start taken from the current 2 would leave the
    // scale above 1.5.
    EXPECT_GT(scale.x, 1.0f);
    EXPECT_LT(scale.x, 1.5f);
    engine.RunFrames(11);
    EXPECT_EQ(scale, Vector3(2, 2, 2));
}

TEST_F(TweenSequence, CallbackMayKillItsOwnSequence) {
    Sequence sequence;
    sequence = NewSequence()
                   .AppendCallback([&] { sequence.Kill(); })
                   .Append(Step("never", 0.1f))
                   .OnKill(Note("killed"));
    engine.RunFrames(3);
    // The kill in frame 1 also stops the rest of that update, so "never" logs no start.
    const std::vector<std::pair<std::string, int>> expected = {{"killed", 1}};
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenSequence, TakesNothingOnceStarted) {
    Sequence sequence = NewSequence().Append(Step("a", 0.1f));
    engine.RunFrame();
    Tween late = Step("late", 0.05f);
    // The sequence already ran in frame 1, so this is refused and late stays an independent tween.
    sequence.Append(late);
    engine.RunFrames(10);
    // The refused tween plays on its own.
    EXPECT_FALSE(late.IsActive());
    // Entry 0 is the start of a in frame 1; late first runs in frame 2.
    EXPECT_EQ(events.at(1), std::make_pair(std::string("late start"), 2));
}

}  // namespace
}  // namespace engine::tween
