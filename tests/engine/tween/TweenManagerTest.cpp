/*
 * Checks how running tweens are found and ended in bulk: by id, by target, all at once, or because
 * the thing they move is destroyed. The fixture holds a virtual-clock engine and two gauges on
 * separate objects, and Fill starts a tween that writes one of them. The tests start tweens, step
 * frames by hand, end some of the tweens and compare the returned counts, callback counters and
 * gauge values with what should be left.
 */
#include "engine/tween/TweenManager.hpp"

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace engine::tween {
namespace {

struct Gauge : Component {
    float value = 0;
};

// The writes are counted outside the gauge, so that they can be read after it is gone.
Tween Fill(Gauge& gauge, float to, float duration, int* writes = nullptr) {
    // The two lambdas outlive this call, so they hold a plain pointer. SetTarget is what ties the
    // tween to the gauge and lets KillTarget find it.
    Gauge* g = &gauge;
    return To([g] { return g->value; },
              [g, writes](float v) {
                  g->value = v;
                  if (writes) ++*writes;
              },
              to, duration)
        .SetTarget(gauge);
}

class TweenManagement : public testing::Test {
protected:
    // Declared first, because the initialisers below create scene objects and need a running
    // engine.
    Engine engine{EngineOptions{.virtualClock = true}};
    SceneObject* object = SceneObject::Create("Meter");
    Gauge* gauge = object->AddComponent<Gauge>();
    Gauge* other = SceneObject::Create("Other")->AddComponent<Gauge>();
};

TEST_F(TweenManagement, KillByIdStopsOnlyThoseTweensWithoutCompletingThem) {
    int completions = 0;
    int writes = 0;
    Fill(*gauge, 1, 1, &writes).SetId("Scroll").OnComplete([&] { ++completions; });
    Fill(*gauge, 2, 1, &writes).SetId("Scroll").OnComplete([&] { ++completions; });
    Tween kept = Fill(*other, 1, 1).SetId("Other");
    engine.RunFrame();
    EXPECT_TRUE(IsTweening("Scroll"));

    EXPECT_EQ(Kill("Scroll"), 2);
    EXPECT_FALSE(IsTweening("Scroll"));
    EXPECT_TRUE(IsTweening("Other"));
    EXPECT_EQ(Kill("Scroll"), 0);
    // Sixty more frames cover the whole second, so a tween that survived the kill would show up as
    // further writes or a completion.
    const int writesBefore = writes;
    engine.RunFrames(60);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(other->value, 1);
}

TEST_F(TweenManagement, KillByIdWithCompleteLeavesTheEndValues) {
    int completions = 0;
    Fill(*gauge, 3, 1).SetId("Activate").OnComplete([&] { ++completions; });
    // No frame has run yet, so the end value and the completion come from the kill itself.
    EXPECT_EQ(Kill("Activate", true), 1);
    EXPECT_EQ(gauge->value, 3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenManagement, KillByObjectFindsTargetsAndObjectIds) {
    Fill(*gauge, 1, 1);
    Fill(*gauge, 2, 1);
    Fill(*other, 1, 1);
    // Here the gauge is the id but not the target. KillTarget therefore counts the two fills, Kill
    // the remaining one, and IsTweening answers for both kinds.
    Value(0, 1, 1, nullptr).SetId(*gauge);
    EXPECT_TRUE(IsTweening(*gauge));

    EXPECT_EQ(KillTarget(*gauge), 2);
    EXPECT_TRUE(IsTweening(*gauge));
    EXPECT_EQ(Kill(*gauge), 1);
    EXPECT_FALSE(IsTweening(*gauge));
    EXPECT_TRUE(IsTweening(*other));
    EXPECT_EQ(KillAll(), 1);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenManagement, TweenDiesWithItsTargetWithoutTouchingIt) {
    int writes = 0;
    int kills = 0;
    Tween fill = Fill(*gauge, 1, 1, &writes).OnKill([&] { ++kills; });
    engine.RunFrames(3);

    // Destruction waits for the end of the frame, so the gauge still moves in this one.
    Destroy(gauge);
    engine.RunFrame();
    EXPECT_EQ(writes, 4);
    engine.RunFrames(5);
    EXPECT_EQ(writes, 4);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(fill.IsActive());
}

TEST_F(TweenManagement, DestroyedObjectTakesTheTweensOfItsComponentsAlong) {
    auto* group = object->AddComponent<CanvasGroup>();
    Tween fade = Fade(*group, 0, 1);
    Tween move = LocalMoveX(*object, 5, 1);
    Tween nested = Fill(*gauge, 1, 1);
    Sequence sequence = NewSequence().Append(nested).Append(Fill(*other, 1, 0.1f));
    engine.RunFrames(3);
    Destroy(object);
    // The sequence lasts 1 + 0.1 s, or 66 frames; 83 have run when this call returns.
    engine.RunFrames(80);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(move.IsActive());
    // The sequence plays on past its dead part.
    EXPECT_TRUE(sequence.IsComplete());
    EXPECT_EQ(other->value, 1);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

}  // namespace
}  // namespace engine::tween
