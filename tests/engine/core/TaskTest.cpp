/*
 * Checks coroutine tasks and delayed calls owned by a component, on a clock that advances a fixed
 * step per frame. A task runs inside StartTask up to its first wait and then continues during
 * later frames, leaving entries in the trace or counting ticks. The tests run a known number of
 * frames and compare what has arrived. Task bodies take what they need as parameters, not
 * captures: the lambda is a temporary that is gone after the StartTask statement, while the
 * coroutine frame keeps its parameters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class Host : public Component {};

class TaskTest : public testsupport::EngineTest {
protected:
    // The base fixture is constructed before this member, so the engine is already there when the
    // object is created.
    Host* host = SceneObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> trace;

    // Runs frames until the trace has `count` entries; returns the frame in which the last arrived.
    unsigned long long FrameOfEntry(std::size_t count, int maxFrames = 1000) {
        // maxFrames bounds the run, so a task that never delivers its entry makes the caller's
        // comparison fail instead of looping forever.
        engine.RunUntil([&] { return trace.size() >= count; }, maxFrames);
        return engine.FrameCount();
    }
};

TEST_F(TaskTest, RunsAtOnceUpToItsFirstWait) {
    host->StartTask([](std::vector<std::string>& t) -> Task {
        t.push_back("begin");
        co_await NextFrame();
        t.push_back("after frame");
    }(trace));
    // Checked before a frame has run: the body up to the first co_await was executed by StartTask
    // itself.
    EXPECT_EQ(trace, (std::vector<std::string>{"begin"}));
    engine.RunFrame();
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(TaskTest, WaitsCostTheExpectedFramesOnTheVirtualClock) {
    struct Case {
        const char* name;
        // A factory rather than a finished awaiter, so the wait is made inside the task when it is
        // awaited, not when the table is built.
        std::function<WaitAwaiter()> wait;
        unsigned long long frames;
    };
    // One second costs 60 frames and half a second 30, so each frame advances the clock by 1/60 s.
    const Case cases[] = {
        {"next frame", [] { return NextFrame(); }, 1},
        {"end of frame", [] { return WaitForEndOfFrame(); }, 1},
        {"one game second", [] { return WaitForSeconds(1); }, 60},
        {"half a real second", [] { return WaitForSecondsRealtime(0.5f); }, 30},
    };
    for (const Case& c : cases) {
        trace.clear();
        const unsigned long long start = engine.FrameCount();
        host->StartTask([](std::vector<std::string>& t, std::function<WaitAwaiter()> wait) -> Task {
            co_await wait();
            t.push_back("done");
        }(trace, c.wait));
        EXPECT_EQ(FrameOfEntry(1) - start, c.frames) << c.name;
    }
}

TEST_F(TaskTest, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    // At half speed a game second needs 120 frames while a real one still needs 60. Running 61 and
    // then 60 more, 121 in all, passes each mark by one frame.
    Time::SetTimeScale(0.5f);
    host->StartTask([](std::vector<std::string>& t) -> Task {
        co_await WaitForSeconds(1);
        t.push_back("game");
    }(trace));
    host->StartTask([](std::vector<std::string>& t) -> Task {
        co_await WaitForSecondsRealtime(1);
        t.push_back("real");
    }(trace));
    engine.RunFrames(61);
    EXPECT_EQ(trace, (std::vector<std::string>{"real"}));
    engine.RunFrames(60);
    EXPECT_EQ(trace, (std::vector<std::string>{"real", "game"}));
}

TEST_F(TaskTest, WaitsForAConditionAnotherTaskAndAnOperation) {
    bool flag = false;
    auto operation = std::make_shared<AsyncOperation>();
    TaskHandle other = host->StartTask([](bool& f) -> Task { co_await WaitUntil([&f] { return f; }); }(flag));
    // The handle and the shared pointer are taken by value, so the suspended task keeps its own
    // copies of both.
    host->StartTask([](std::vector<std::string>& t, TaskHandle h, std::shared_ptr<AsyncOperation> op) -> Task {
        co_await WaitFor(h);
        t.push_back("task done");
        co_await WaitFor(op);
        t.push_back(op->HasFailed() ? "op failed" : "op done");
    }(trace, other, operation));
    engine.RunFrames(5);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(other.IsRunning());
    flag = true;
    // Spare frames let the first task notice the flag and the second one notice that the first has
    // ended.
    engine.RunFrames(3);
    EXPECT_FALSE(other.IsRunning());
    EXPECT_EQ(trace, (std::vector<std::string>{"task done"}));
    // Failing an operation also ends the wait for it; the task learns the outcome from HasFailed
    // after it resumes.
    operation->Fail("lost");
    engine.RunFrame();
    EXPECT_EQ(trace.back(), "op failed");
}

// A coroutine awaited by another task; n is copied into its frame, and t must outlive it.
Task Child(std::vector<std::string>& t, int n) {
    t.push_back("child " + std::to_string(n) + " begin");
    co_await WaitForSeconds(0.5f);
    t.push_back("child " + std::to_string(n) + " end");
}

TEST_F(TaskTest, AwaitingATaskRunsItInline) {
    host->StartTask([](std::vector<std::string>& t) -> Task {
        co_await Child(t, 1);
        co_await Child(t, 2);
        t.push_back("parent end");
    }(trace));
    // The child's first entry is already there, so awaiting a task enters it at once instead of in
    // a later frame.
    EXPECT_EQ(trace.size(), 1u);
    // The two half-second waits follow one another, 30 + 30 = 60 frames, and ten more give room
    // for the handovers.
    engine.RunFrames(70);
    EXPECT_EQ(trace, (std::vector<std::string>{"child 1 begin", "child 1 end", "child 2 begin", "child 2 end",
                                               "parent end"}));
}

TEST_F(TaskTest, TasksStopWithTheirObjectButNotWhenTheComponentIsDisabled) {
    struct Case {
        const char* name;
        std::function<void(Host&)> act;
        bool keepsRunning;
        int ticks;
    };
    // Each action comes after 2 frames and is followed by 3 more. A surviving task therefore
    // counts 2 + 3 = 5 ticks, and one stopped at once stays at 2.
    const Case cases[] = {
        {"component disabled", [](Host& h) { h.SetEnabled(false); }, true, 5},
        {"object switched off", [](Host& h) { h.GetSceneObject().SetActive(false); }, false, 2},
        {"parent switched off", [](Host& h) { h.GetSceneObject().GetParent()->SetActive(false); }, false, 2},
        // Destruction waits for the end of the frame, so the task sees one more frame.
        {"object destroyed", [](Host& h) { Destroy(&h.GetSceneObject()); }, false, 3},
        {"stopped", [](Host& h) { h.StopAllTasks(); }, false, 2},
    };
    for (const Case& c : cases) {
        // Each case builds its own pair of objects, because the actions switch them off or destroy
        // them.
        SceneObject* parent = SceneObject::Create("parent");
        Host* h = SceneObject::Create("child", parent)->AddComponent<Host>();
        int ticks = 0;
        TaskHandle handle = h->StartTask([](int& n) -> Task {
            // The loop has no exit of its own, so the task can only be ended from outside.
            for (;;) {
                co_await NextFrame();
                ++n;
            }
        }(ticks));
        engine.RunFrames(2);
        c.act(*h);
        engine.RunFrames(3);
        EXPECT_EQ(handle.IsRunning(), c.keepsRunning) << c.name;
        EXPECT_EQ(ticks, c.ticks) << c.name;
        // In the first case the task is still running and refers to ticks, a local of this
        // iteration. Destroying the object at once ends the task before that variable goes out of
        // scope; a deferred Destroy would be too late.
        DestroyImmediate(parent);
    }
}

TEST_F(TaskTest, ATaskMayDestroyItsOwnObject) {
    Ref<Host> ref(host);
    TaskHandle handle = host->StartTask([](Host& self) -> Task {
        co_await NextFrame();
        // Destruction is deferred, so the body carries on to its next wait with the object still
        // alive. It must not be resumed after that.
        Destroy(&self.GetSceneObject());
        co_await NextFrame();
        ADD_FAILURE() << "resumed after its object went";
    }(*host));
    engine.RunFrames(3);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(TaskTest, AnInactiveComponentCannotStartATask) {
    host->GetSceneObject().SetActive(false);
    TaskHandle handle = host->StartTask([]() -> Task { co_return; }());
    EXPECT_FALSE(handle.IsRunning());
    // A body this short would have finished anyway, so the log entry is what shows that the start
    // was refused.
    EXPECT_EQ(CountLog("Task couldn't be started because 'host' is inactive"), 1);
}

TEST_F(TaskTest, AnExceptionEndsOnlyThatTask) {
    host->StartTask([]() -> Task {
        co_await NextFrame();
        throw std::runtime_error("bad step");
    }());
    // The exception does not leave RunFrames; it is logged with the owner's name and its message.
    engine.RunFrames(2);
    EXPECT_EQ(CountLog("Exception in a task of host: bad step"), 1);
}

TEST_F(TaskTest, DelayedCallsFireOnceRepeatAndCancelPerOwnerAndKey) {
    Host* other = SceneObject::Create("other")->AddComponent<Host>();
    int once = 0, repeated = 0, cancelled = 0, foreign = 0;
    host->Invoke("once", 0.5f, [&] { ++once; });
    host->InvokeRepeating("tick", 0.25f, 0.25f, [&] { ++repeated; });
    host->Invoke("cancel me", 0.1f, [&] { ++cancelled; });
    other->Invoke("cancel me", 0.1f, [&] { ++foreign; });
    // Removes the host's call only; the other object uses the same key and still fires.
    host->CancelInvoke("cancel me");
    EXPECT_TRUE(host->IsInvoking("once"));
    EXPECT_FALSE(host->IsInvoking("cancel me"));
    engine.RunForSeconds(1.0);
    EXPECT_EQ(once, 1);
    // The first call comes at 0.25 s and the rest every 0.25 s: 0.25, 0.5, 0.75 and 1.0 make 4.
    EXPECT_EQ(repeated, 4);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(foreign, 1) << "cancelling is per owner";
    // Without a key, all pending calls of this owner are dropped, including the repeating one.
    host->CancelInvoke();
    engine.RunForSeconds(1.0);
    EXPECT_EQ(repeated, 4);
}

TEST_F(TaskTest, DelayedCallsDieWithTheirOwner) {
    int calls = 0;
    host->Invoke("later", 0.5f, [&] { ++calls; });
    // The object goes at the end of the next frame, long before the call is due at 0.5 s.
    Destroy(&host->GetSceneObject());
    engine.RunForSeconds(1.0);
    EXPECT_EQ(calls, 0);
}

}  // namespace
