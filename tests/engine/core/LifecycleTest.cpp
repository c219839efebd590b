/*
 * Pins the order in which the engine calls component hooks, from creation through updates to
 * destruction, pause and shutdown. Recorder writes each hook with its object's name to one global
 * list, and the tests compare that list with the exact sequence expected. Its callbacks let a test
 * destroy, create or throw in the middle of a hook, which is where the order is easiest to break.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

// Global so that it outlives the engine and its components, whose last hooks may still write to it
// during teardown.
std::vector<std::string> events;

// Writes every hook it receives as "name:Hook".
class Recorder : public Component {
public:
    std::function<void(Recorder&)> onCreate;
    std::function<void(Recorder&)> onUpdate;

protected:
    // The hook is recorded before the callback runs, since the callback may destroy this very
    // component. Nothing may touch its members after that.
    void OnCreate() override {
        Add("OnCreate");
        if (onCreate) onCreate(*this);
    }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override {
        Add("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Add(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Add("Quit"); }

private:
    void Add(const char* hook) { events.push_back(GetName() + ":" + hook); }
};

class LifecycleTest : public testsupport::EngineTest {
protected:
    // The list is shared by all tests in the process, so each one starts by emptying it.
    LifecycleTest() { events.clear(); }
    static Recorder* Make(const std::string& label, SceneObject* parent = nullptr) {
        SceneObject* o = SceneObject::Create(label, parent);
        return o->AddComponent<Recorder>();
    }
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, CreationAndEnableRunInsideAddComponentAndStartBeforeTheFirstUpdate) {
    SceneObject* o = SceneObject::Create("r");
    o->AddComponent<Recorder>();
    EXPECT_EQ(events, (Events{"r:OnCreate", "r:OnEnable"}));
    engine.RunFrames(2);
    // Start runs once, in the first frame and not inside AddComponent, so code that adds a
    // component can still set it up before then.
    EXPECT_EQ(events, (Events{"r:OnCreate", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate", "r:Update",
                              "r:LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWaitsForActivation) {
    SceneObject* o = SceneObject::Create("a");
    o->SetActive(false);
    // On an inactive object even OnCreate is held back, not just OnEnable. Code must not count on
    // OnCreate having run when AddComponent returns.
    o->AddComponent<Recorder>();
    engine.RunFrame();
    EXPECT_TRUE(events.empty());
    o->SetActive(true);
    EXPECT_EQ(events, (Events{"a:OnCreate", "a:OnEnable"}));
}

TEST_F(LifecycleTest, ActiveFlagsFollowTheHierarchy) {
    Recorder* parent = Make("p");
    Recorder* child = Make("c", &parent->GetSceneObject());
    engine.RunFrame();
    events.clear();

    parent->GetSceneObject().SetActive(false);
    // The parent hears of it before the child, and both within the call to SetActive.
    EXPECT_EQ(events, (Events{"p:OnDisable", "c:OnDisable"}));
    // The child's own flag is untouched; only the combined state changes. That is how it can come
    // back by itself when the parent does.
    EXPECT_TRUE(child->GetSceneObject().IsActiveSelf());
    EXPECT_FALSE(child->GetSceneObject().IsActiveInHierarchy());
    engine.RunFrame();
    EXPECT_EQ(events.size(), 2u) << "no updates while inactive";

    events.clear();
    // The child is already off through its parent, so this changes its own flag and calls no hook.
    child->GetSceneObject().SetActive(false);
    parent->GetSceneObject().SetActive(true);
    EXPECT_EQ(events, (Events{"p:OnEnable"})) << "the child stays off by its own flag";

    events.clear();
    SceneObject* elsewhere = SceneObject::Create("other");
    elsewhere->SetActive(false);
    parent->GetSceneObject().SetParent(elsewhere);
    EXPECT_EQ(events, (Events{"p:OnDisable"})) << "moving under an inactive parent switches off";
}

TEST_F(LifecycleTest, DisablingAComponentStopsUpdatesButNotItsObject) {
    Recorder* r = Make("a");
    engine.RunFrame();
    events.clear();
    r->SetEnabled(false);
    // Repeating the same state must not call OnDisable a second time.
    r->SetEnabled(false);
    engine.RunFrame();
    r->SetEnabled(true);
    // There is no second Start when the component comes back: it runs once in a component's life,
    // not once per enabling.
    EXPECT_EQ(events, (Events{"a:OnDisable", "a:OnEnable"}));
    EXPECT_TRUE(r->GetSceneObject().IsActiveInHierarchy());
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrameAndDisableComesFirst) {
    Recorder* r = Make("a");
    r->onUpdate = [](Recorder& self) { Destroy(&self.GetSceneObject()); };
    Ref<Recorder> ref(r);
    engine.RunFrame();
    // LateUpdate still comes after the request made in Update, because the object lives on until
    // the frame ends.
    EXPECT_EQ(events, (Events{"a:OnCreate", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:OnDisable",
                              "a:OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref, nullptr);
}

TEST_F(LifecycleTest, RefReadsAsAbsentOnlyAfterTheObjectIsGone) {
    SceneObject* o = SceneObject::Create("a");
    Ref<SceneObject> object(o);
    Ref<Recorder> component(o->AddComponent<Recorder>());
    Destroy(o);
    EXPECT_TRUE(object) << "still there until the end of the frame";
    EXPECT_TRUE(o->IsDestroyRequested());
    engine.RunFrame();
    EXPECT_FALSE(object);
    EXPECT_FALSE(component) << "components go with their object";
    // Copying a reference whose target is gone must be harmless and give another empty one.
    Ref<Recorder> copy = component;
    EXPECT_EQ(copy.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    Recorder* r = Make("a");
    SceneObject& o = r->GetSceneObject();
    // This takes effect at once, without a frame, so r must not be used afterwards. The object was
    // fetched beforehand for that reason.
    DestroyImmediate(r);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(events.back(), "a:OnDestroy");
    EXPECT_TRUE(Ref<SceneObject>(&o));
}

TEST_F(LifecycleTest, ObjectsCreatedDuringAFrameStartInTheNextFrame) {
    Recorder* spawner = Make("s");
    bool spawned = false;
    spawner->onUpdate = [&](Recorder&) {
        // The exchange returns the old flag and sets it in one step, so only the first update
        // spawns. Without it each frame would add another object.
        if (!std::exchange(spawned, true)) Make("n");
    };
    engine.RunFrame();
    EXPECT_EQ(events, (Events{"s:OnCreate", "s:OnEnable", "s:Start", "s:Update", "n:OnCreate", "n:OnEnable",
                              "s:LateUpdate"}))
        << "the new component is not updated in the frame that made it";
    events.clear();
    engine.RunFrame();
    // Start of the newcomer comes before all updates of the frame, even before that of the older
    // object. Then each phase runs through the components in order of creation.
    EXPECT_EQ(events, (Events{"n:Start", "s:Update", "n:Update", "s:LateUpdate", "n:LateUpdate"}));
}

TEST_F(LifecycleTest, AComponentDestroyedInItsCreationStepNeverEnables) {
    SceneObject* o = SceneObject::Create("a");
    Recorder* r = o->AddComponent<Recorder>();
    (void)r;
    events.clear();
    Recorder* second = nullptr;
    SceneObject* b = SceneObject::Create("b");
    // The object is inactive so that the callback can be set before OnCreate runs. On an active
    // one AddComponent would call the hook before returning.
    b->SetActive(false);
    second = b->AddComponent<Recorder>();
    second->onCreate = [](Recorder& self) { DestroyImmediate(&self.GetSceneObject()); };
    b->SetActive(true);
    // OnDisable is missing as well: it pairs with OnEnable, which never ran. The activation has to
    // notice that its object went away in the middle.
    EXPECT_EQ(events, (Events{"b:OnCreate", "b:OnDestroy"}));
}

TEST_F(LifecycleTest, PauseAndQuitReachCreatedComponents) {
    Make("a");
    engine.SetPaused(true);
    // The second call changes nothing and must not send another pause.
    engine.SetPaused(true);
    engine.SetPaused(false);
    engine.Shutdown();
    // A second shutdown must do nothing, as the fixture or a caller may shut down an engine that
    // has already stopped.
    engine.Shutdown();
    EXPECT_EQ(events, (Events{"a:OnCreate", "a:OnEnable", "a:Pause", "a:Resume", "a:Pause", "a:Quit"}))
        << "quitting pauses first, once";
}

TEST_F(LifecycleTest, ShutdownHooksRunOnceBeforeThePause) {
    // Hooks stay for every later engine, so this one listens only while its test runs.
    static Events* listening = nullptr;
    // A static initialiser runs once per process, so repeating the test does not add a second
    // hook, which would write "hook" twice.
    static const bool registered = [] {
        Engine::OnEngineShutdown([] {
            if (listening != nullptr) listening->push_back("hook");
        });
        return true;
    }();
    (void)registered;
    listening = &events;
    Make("a");
    engine.Shutdown();
    engine.Shutdown();
    // The hook stays registered, so clearing the pointer is what keeps later shutdowns from
    // writing into the list of another test.
    listening = nullptr;
    EXPECT_EQ(events, (Events{"a:OnCreate", "a:OnEnable", "hook", "a:Pause", "a:Quit"}));
}

TEST_F(LifecycleTest, AFailingHookIsLoggedAndTheFrameGoesOn) {
    // The failing component is made first, so it is updated first and the good one can only be
    // reached if the exception is caught per hook.
    Recorder* bad = Make("bad");
    bad->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    Make("good");
    engine.RunFrame();
    EXPECT_NE(std::find(events.begin(), events.end(), "good:Update"), events.end());
    // The log line names both object and hook, and a single frame must write it exactly once.
    EXPECT_EQ(CountLog("Exception in bad.Update: boom"), 1);
}

}  // namespace
