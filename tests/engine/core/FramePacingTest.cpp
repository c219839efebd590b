/*
 * Checks when the next frame should start and which pending work sets that time. NextFrameStart is
 * a plain calculation on a start time, a rate and an optional due time, while NextDueTime needs a
 * running engine with waits, delayed calls, tweens or a scene load pending. The fixture's host
 * carries that work, and expected times are on the real clock, so scaled game seconds are divided
 * by the time scale.
 */
#include "engine/core/FramePacing.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/core/Engine.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class Host : public Component {};

// The due time only counts between two bounds: a quarter frame and a whole frame after the start.
// At 10 frames a second from 1.0, work due at 0.9 is already late, yet the next frame waits until
// 1.0 + 0.1 / 4 = 1.025.
TEST(FramePacing, TheNextFrameComesAtWhatIsDueWithinAFrame) {
    struct Case {
        const char* name;
        std::optional<double> due;
        double start;
    };
    // Frames of 0.1 s from 1.0 s on.
    const Case cases[] = {
        {"nothing due: a whole frame", std::nullopt, 1.1},
        {"due within the frame: then", 1.06, 1.06},
        {"due after the frame: a whole frame", 1.5, 1.1},
        {"due already: a quarter frame at least", 0.9, 1.025},
    };
    for (const Case& c : cases) EXPECT_NEAR(NextFrameStart(1.0, 10, c.due), c.start, 1e-12) << c.name;
}

class NextDueTime : public testsupport::EngineTest {
protected:
    Host* host = SceneObject::Create("host")->AddComponent<Host>();

    void StartWait(std::function<WaitAwaiter()> wait) {
        // The lambda captures nothing and takes the wait as a parameter, because a coroutine keeps
        // its parameters in its own frame. A capture would live in the temporary lambda, which is
        // gone once this statement ends while the task is still suspended.
        host->StartTask([](std::function<WaitAwaiter()> w) -> Task { co_await w(); }(std::move(wait)));
    }
};

TEST_F(NextDueTime, NothingTimedIsNothingDue) {
    StartWait([] { return NextFrame(); });
    engine.RunFrame();
    EXPECT_FALSE(engine.NextDueTime().has_value());
}

TEST_F(NextDueTime, ASceneWaitingToBeLoadedIsDueAtOnce) {
    SceneManager::RegisterScene("Next", [](Scene&) {});
    engine.RunFrames(2);
    // The three-second wait gives the engine a later due time, so the test shows that the pending
    // load comes before it and that the wait takes over again after the load.
    StartWait([] { return WaitForSeconds(3); });
    SceneManager::LoadSceneAsync("Next", LoadSceneMode::Additive);
    ASSERT_TRUE(engine.NextDueTime().has_value());
    EXPECT_NEAR(*engine.NextDueTime(), engine.RealtimeSinceStartup(), 1e-9);
    engine.RunFrame();
    EXPECT_GT(*engine.NextDueTime(), engine.RealtimeSinceStartup() + 1) << "once loaded, the wait is next";
}

TEST_F(NextDueTime, TheEarliestOfWaitsDelayedCallsAndTweensOnTheRealClock) {
    engine.RunFrames(3);
    const double now = engine.RealtimeSinceStartup();
    struct Case {
        const char* name;
        std::function<void()> start;
        float timeScale;
        double due;
    };
    // Each expected time is counted from the one reading of now, which works because the loop
    // below runs no frame. At double speed 0.8 game seconds pass in 0.4 real ones. The delayed
    // tween is due at 0.1, when its delay ends, not at 0.35.
    const Case cases[] = {
        {"game seconds", [this] { StartWait([] { return WaitForSeconds(0.8f); }); }, 1, now + 0.8},
        {"game seconds at double speed", [this] { StartWait([] { return WaitForSeconds(0.8f); }); }, 2, now + 0.4},
        {"real seconds ignore the scale", [this] { StartWait([] { return WaitForSecondsRealtime(0.5f); }); }, 2,
         now + 0.5},
        {"a delayed call", [this] { host->Invoke("later", 0.3f, [] {}); }, 1, now + 0.3},
        {"an unscaled delayed call", [this] { host->Invoke("later", 0.3f, [] {}, true); }, 4, now + 0.3},
        {"a tween's end", [this] { tween::Fade(*host->GetSceneObject().AddComponent<CanvasGroup>(), 0, 0.25f); }, 1,
         now + 0.25},
        {"a tween's delay, then its end",
         [this] { tween::Fade(*host->GetSceneObject().AddComponent<CanvasGroup>(), 0, 0.25f).SetDelay(0.1f); }, 1,
         now + 0.1},
    };
    for (const Case& c : cases) {
        engine.SetTimeScale(c.timeScale);
        c.start();
        // A later wait does not hide the earlier one.
        StartWait([] { return WaitForSecondsRealtime(5); });
        ASSERT_TRUE(engine.NextDueTime().has_value()) << c.name;
        // Waits take float seconds.
        EXPECT_NEAR(*engine.NextDueTime(), c.due, 1e-6) << c.name;
        // Leftover work would decide the next case: the 0.4 s wait of the second case would hide
        // the 0.5 s wait of the third.
        engine.StopTasks(*host);
        host->CancelInvoke();
        tween::KillAll();
    }
}

}  // namespace
