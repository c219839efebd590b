/*
 * Drives the program frame by frame: it advances the clocks, runs posted work, scene loads,
 * systems, component hooks, tasks and delayed calls in a fixed order, and carries out requested
 * destruction at the end. RefreshComponent turns changes of enabled and active state into hooks,
 * and the destroy methods tear down components and object trees. Hooks can destroy objects or
 * register components while a walk is under way, so the code holds Refs, works on copies or
 * swapped-out lists, and tests again after a call. The constructor makes the engine current and
 * the destructor restores the one before it.
 */
#include "engine/core/Engine.hpp"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/core/Log.hpp"

namespace engine {
namespace {

Engine* currentEngine = nullptr;

std::vector<std::function<void()>>& Resets() {
    // A function-local static is built on the first call, so registration works even from static
    // initialisers in other source files.
    static std::vector<std::function<void()>> resets;
    return resets;
}

std::vector<std::function<void()>>& ShutdownHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

double WallSeconds() {
    using namespace std::chrono;
    // The steady clock never runs backwards, but its origin is arbitrary, so only differences
    // between two readings mean anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Unity-like cap: a long stall (a debugger, a slow disk) does not make game time jump.
constexpr double kMaximumDeltaTime = 1.0 / 3.0;

void CollectComponents(SceneObject& object, std::vector<Ref<Component>>& out) {
    // An object's own components come before those of its children. Refs are stored because a hook
    // run for one entry may destroy a later one.
    for (const auto& c : object.Components()) out.emplace_back(c.get());
    for (SceneObject* child : object.GetChildren()) CollectComponents(*child, out);
}

}  // namespace

Engine::Engine(EngineOptions options) : _options(options), _previous(currentEngine) {
    // Engines can nest: the former one is kept in _previous and becomes current again when this
    // one is destroyed.
    currentEngine = this;
    _scenes.push_back(std::make_unique<Scene>("Untitled", _nextSceneHandle++));
    _activeScene = _scenes.back().get();
    _startWall = _lastWall = WallSeconds();
}

Engine::~Engine() {
    // Quit hooks must run while the scenes still exist. The resets come last but before the
    // previous engine is restored, so Current() still gives this engine to all of them.
    Shutdown();
    // Scenes go in reverse order of loading; each object gets its disable and destroy steps.
    while (!_scenes.empty()) {
        // UnloadScene removes the scene from _scenes, which is what brings this loop to its end.
        UnloadScene(*_scenes.back());
    }
    _runners.clear();
    _delayedCalls.clear();
    for (auto& reset : Resets()) reset();
    currentEngine = _previous;
}

Engine& Engine::Current() {
    if (currentEngine == nullptr) throw std::logic_error("no engine is running");
    return *currentEngine;
}

bool Engine::HasCurrent() { return currentEngine != nullptr; }

void Engine::OnEngineReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void Engine::OnEngineShutdown(std::function<void()> hook) { ShutdownHooks().push_back(std::move(hook)); }

double Engine::RealtimeSinceStartup() const {
    return _options.virtualClock ? _virtualRealtime : WallSeconds() - _startWall;
}

// ---- the frame ---------------------------------------------------------------------------------

void Engine::RunFrame() {
    // Time moves first, so everything in the frame sees the same delta. Posted work precedes the
    // scene loads, so a load it queues happens in this frame.
    AdvanceTime();
    DrainPosted();
    ProcessSceneLoads();
    RunSystems(FramePhase::EarlyUpdate);
    RunStarts();
    RunFixedSteps();
    RunComponents(false);
    ResumeTasks(false);
    RunDelayedCalls();
    RunSystems(FramePhase::Update);
    RunComponents(true);
    RunSystems(FramePhase::LateUpdate);
    RunSystems(FramePhase::Render);
    _inEndOfFrame = true;
    ResumeTasks(true);
    RunSystems(FramePhase::EndOfFrame);
    _inEndOfFrame = false;
    ProcessDestroys();
    // Dead entries are removed only here, since RunComponents and Broadcast walk the registry by
    // index and an earlier removal would shift components they have not reached.
    Compact();
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
    // The condition is tested before each frame and once more for the result, so it may be called
    // again after it has returned true. With maxFrames at 0 no frame runs.
    for (int i = 0; i < maxFrames && !done(); ++i) RunFrame();
    return done();
}

void Engine::RunForSeconds(double seconds) {
    // The tolerance absorbs rounding: ten additions of 0.1 give slightly less than 1 and would
    // otherwise cost an eleventh frame.
    const double end = _unscaledTime + seconds - 1e-9;
    while (_unscaledTime < end) RunFrame();
}

void Engine::AdvanceTime() {
    double step;
    if (_options.virtualClock) {
        step = _options.frameStep;
        _virtualRealtime += step;
    } else {
        const double now = WallSeconds();
        // The first frame has no length, so the time spent between construction and the first
        // frame does not enter the clocks.
        step = _frameCount == 0 ? 0.0 : now - _lastWall;
        _lastWall = now;
    }
    ++_frameCount;
    _unscaledDeltaTime = static_cast<float>(step);
    _unscaledTime += step;
    // The cap applies before the time scale and to game time only: a 2 s stall at scale 1 adds 2 s
    // to unscaled time but a third of a second to game time. At scale 2 the limit is two thirds.
    const double scaled = std::min(step, kMaximumDeltaTime) * _timeScale;
    _deltaTime = static_cast<float>(scaled);
    _time += scaled;
    _fixedAccumulator += scaled;
}

void Engine::Post(std::function<void()> work) {
    std::lock_guard lock(_postedMutex);
    _posted.push_back(std::move(work));
}

void Engine::DrainPosted() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(_postedMutex);
        // The list is taken under the lock and run outside it. Work can therefore call Post
        // without deadlock, and what it posts waits for the next drain.
        work.swap(_posted);
    }
    for (auto& w : work) {
        try {
            w();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in posted work: ") + e.what());
        }
    }
}

void Engine::CallHook(Component& component, const char* hook, const std::function<void()>& call) {
    // A failing component is logged and the frame goes on, as it would for any other component.
    try {
        // Only exceptions derived from std::exception are caught; others pass through to the
        // caller.
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + component.GetName() + "." + hook + ": " + e.what());
    }
}

void Engine::RunStarts() {
    // Starts may create components whose Start is due in this same frame.
    while (!_pendingStarts.empty()) {
        std::vector<Ref<Component>> starts;
        starts.swap(_pendingStarts);
        for (Ref<Component>& ref : starts) {
            Component* c = ref.Get();
            if (c == nullptr) continue;
            // Cleared before the checks, so a component that was disabled before its Start can be
            // queued again when it is next enabled.
            c->_startQueued = false;
            if (c->_started || !c->_live) continue;
            // Set before the call, so a Start that throws is not repeated and the component still
            // gets its updates.
            c->_started = true;
            CallHook(*c, "Start", [c] { c->Start(); });
        }
    }
}

void Engine::RunComponents(bool late) {
    // Components added during the walk wait for their Start; the registry only grows within a frame.
    const std::size_t count = _components.size();
    // Indexing stays valid when a hook registers a component and the vector reallocates; an
    // iterator would not.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i].Get();
        if (c == nullptr || !c->_live || !c->_started) continue;
        if (late) {
            CallHook(*c, "LateUpdate", [c] { c->LateUpdate(); });
        } else {
            CallHook(*c, "Update", [c] { c->Update(); });
        }
    }
}

void Engine::RunFixedSteps() {
    int steps = 0;
    // The step is a float; the tolerance keeps steps such as 1/30 s from landing a frame late.
    while (_fixedAccumulator + 1e-6 >= _fixedDeltaTime && steps < 8) {
        _fixedAccumulator -= _fixedDeltaTime;
        RunSystems(FramePhase::FixedUpdate);
        ++steps;
    }
    // After eight steps the remaining time is dropped, so slow steps cannot pile up a growing
    // backlog. With a 0.02 s step, a frame of a third of a second owes sixteen steps but runs
    // eight.
    if (steps == 8) _fixedAccumulator = 0;
}

int Engine::AddSystem(FramePhase phase, std::function<void()> hook) {
    int id = _nextSystemId++;
    _systems.push_back({id, phase, std::move(hook)});
    return id;
}

void Engine::RemoveSystem(int id) {
    std::erase_if(_systems, [id](const System& s) { return s.id == id; });
}

void Engine::RunSystems(FramePhase phase) {
    // Hooks may add or remove systems, so a copy is walked and each id is looked up again in the
    // live list. One added during the walk waits for the next RunSystems call of its phase; one
    // removed is skipped.
    std::vector<System> systems = _systems;
    for (const System& s : systems) {
        if (s.phase != phase) continue;
        bool stillThere = std::any_of(_systems.begin(), _systems.end(), [&](const System& x) { return x.id == s.id; });
        if (!stillThere) continue;
        try {
            s.hook();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in an engine system: ") + e.what());
        }
    }
}

// ---- lifecycle ---------------------------------------------------------------------------------

void Engine::RegisterComponent(Component& component) { _components.emplace_back(&component); }

void Engine::RefreshComponent(Component& component) {
    // Compares the wanted state with the recorded one and runs only the hooks needed to close the
    // gap, so repeated calls do no harm. A hook may destroy the component, so the Ref is tested
    // after each one before the component is touched again.
    Ref<Component> ref(&component);
    SceneObject& owner = component.GetSceneObject();
    if (component._destroyed) return;

    if (!component._created && owner.IsActiveInHierarchy()) {
        // Each flag here is set before its hook, so a nested refresh, such as SetEnabled called
        // within OnCreate, does not run the same hook twice.
        component._created = true;
        CallHook(component, "OnCreate", [&component] { component.OnCreate(); });
        if (!ref) return;
    }
    // Worked out only after OnCreate, which may have changed the enabled flag or the object's
    // activity.
    const bool shouldBeLive = component._created && !component._destroyed && component._enabled &&
                              owner.IsActiveInHierarchy();
    if (shouldBeLive && !component._live) {
        component._live = true;
        CallHook(component, "OnEnable", [&component] { component.OnEnable(); });
        if (!ref) return;
        // OnEnable may have switched the component off again, so _live is tested once more.
        // _startQueued prevents a second entry when it is toggled before Start has run.
        if (component._live && !component._started && !component._startQueued) {
            component._startQueued = true;
            _pendingStarts.emplace_back(&component);
        }
    } else if (!shouldBeLive && component._live) {
        component._live = false;
        CallHook(component, "OnDisable", [&component] { component.OnDisable(); });
        if (!ref) return;
    }
    if (!owner.IsActiveInHierarchy()) StopTasks(component);
}

void Engine::RefreshActivity(SceneObject& root) {
    // The whole tree is collected before any hook runs, because hooks may change the component and
    // child lists.
    std::vector<Ref<Component>> components;
    CollectComponents(root, components);
    for (Ref<Component>& ref : components) {
        if (Component* c = ref.Get()) RefreshComponent(*c);
    }
}

void Engine::RequestDestroy(Object& object) {
    // The flag keeps an object from being queued twice; the destruction itself waits for
    // ProcessDestroys.
    if (object._destroyRequested) return;
    object._destroyRequested = true;
    _pendingDestroys.emplace_back(&object);
}

void Engine::DestroyNow(Object& object) {
    if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
        DestroyObjectNow(*sceneObject);
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        DestroyComponentNow(*component);
    }
}

void Engine::DestroyComponentNow(Component& component) {
    if (component._destroyed) return;
    Ref<Component> ref(&component);
    // Set before any hook, so a nested destroy or refresh of this component returns at once.
    component._destroyed = true;
    if (component._live) {
        component._live = false;
        CallHook(component, "OnDisable", [&component] { component.OnDisable(); });
    }
    if (!ref) return;
    StopTasks(component);
    CancelDelayedCalls(component, nullptr);
    if (component._created) CallHook(component, "OnDestroy", [&component] { component.OnDestroy(); });
    if (!ref) return;
    component._detached = true;
    auto& list = component._owner->_components;
    // The component is looked up only now, since the hooks may have changed the list and made an
    // earlier position wrong.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) list.erase(it);
}

void Engine::DestroyObjectNow(SceneObject& object) {
    // Stops a hook that destroys the same object again from starting a second teardown.
    if (object._dying) return;
    Ref<SceneObject> ref(&object);
    std::vector<Ref<Component>> components;
    CollectComponents(object, components);
    // Disable everything first, then destroy: a component's OnDestroy may still look at siblings.
    object._dying = true;
    for (Ref<Component>& c : components)
        if (c) RefreshComponent(*c);
    for (Ref<Component>& c : components) {
        Component* component = c.Get();
        // An earlier OnDestroy may have destroyed this component already, so it is checked again
        // and gets its own OnDestroy only once.
        if (component == nullptr || component->_destroyed) continue;
        component->_destroyed = true;
        StopTasks(*component);
        CancelDelayedCalls(*component, nullptr);
        if (component->_created) CallHook(*component, "OnDestroy", [component] { component->OnDestroy(); });
    }
    if (!ref) return;
    CancelDelayedCalls(object, nullptr);
    // Detach hands over ownership, so the reset frees the object. UnloadScene relies on this step
    // to empty its list of roots.
    std::unique_ptr<SceneObject> owned = object.Detach();
    owned.reset();
}

void Engine::ProcessDestroys() {
    // Repeats until nothing is left, so destruction requested from within an OnDestroy still
    // happens in the same frame.
    while (!_pendingDestroys.empty()) {
        std::vector<Ref<Object>> destroys;
        destroys.swap(_pendingDestroys);
        for (Ref<Object>& ref : destroys)
            if (Object* o = ref.Get()) DestroyNow(*o);
    }
}

void Engine::Compact() {
    std::erase_if(_components, [](const Ref<Component>& c) { return !c; });
    // A finished runner whose executing count is not zero stays until a later pass.
    std::erase_if(_runners, [](const auto& r) { return r->finished && r->executing == 0; });
    std::erase_if(_delayedCalls, [](const detail::DelayedCall& d) { return d.cancelled; });
}

void Engine::Broadcast(const std::function<void(Component&)>& call) {
    // Components registered by a hook during the broadcast lie beyond this count and do not
    // receive it.
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i].Get();
        if (c != nullptr && c->_created && !c->_destroyed) call(*c);
    }
}

void Engine::SetPaused(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    Broadcast([this, paused](Component& c) { CallHook(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
}

void Engine::Shutdown() {
    // Shutdown may be called before the destructor calls it again; the hooks and the quit
    // broadcast still run once.
    if (_shutDown) return;
    _shutDown = true;
    for (auto& hook : ShutdownHooks()) hook();
    // An engine that is already paused sends no second pause message, because SetPaused ignores an
    // unchanged value.
    SetPaused(true);
    Broadcast([this](Component& c) { CallHook(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
}

// ---- finding -----------------------------------------------------------------------------------

void Engine::ForEachObject(bool includeInactive, const std::function<bool(SceneObject&)>& visit) const {
    std::function<bool(SceneObject&)> walk = [&](SceneObject& o) {
        // An inactive object ends the descent here, so its children are skipped with it. Returning
        // true, by contrast, stops the whole search.
        if (!includeInactive && !o.IsActiveInHierarchy()) return false;
        // A dying object is not offered to the visitor, but its children are still walked.
        if (!o._dying && visit(o)) return true;
        for (const auto& child : o._children)
            if (walk(*child)) return true;
        return false;
    };
    for (const auto& scene : _scenes)
        for (const auto& root : scene->_roots)
            if (walk(*root)) return;
}

SceneObject* Engine::FindSceneObject(std::string_view name, bool includeInactive) const {
    SceneObject* found = nullptr;
    ForEachObject(includeInactive, [&](SceneObject& o) {
        if (o.GetName() != name) return false;
        found = &o;
        return true;
    });
    return found;
}

// ---- scenes ------------------------------------------------------------------------------------

Scene& Engine::ActiveScene() {
    // No scene is active once the last ordinary one has been unloaded, so an empty one is made on
    // demand.
    if (_activeScene == nullptr) {
        _scenes.push_back(std::make_unique<Scene>("Untitled", _nextSceneHandle++));
        _activeScene = _scenes.back().get();
    }
    return *_activeScene;
}

Scene& Engine::PersistentScene() {
    if (_persistentScene == nullptr) {
        _scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad", _nextSceneHandle++));
        _persistentScene = _scenes.back().get();
    }
    return *_persistentScene;
}

void Engine::MoveRootToScene(SceneObject& root, Scene& scene) {
    // Only roots can be moved; a child, or a root already in the target scene, is left as it is.
    if (root._parent != nullptr || root._scene == &scene) return;
    std::unique_ptr<SceneObject> owned = root.Detach();
    owned->_scene = &scene;
    scene._roots.push_back(std::move(owned));
}

void Engine::RegisterScene(std::string name, SceneManager::Builder builder) {
    _sceneBuilders.insert_or_assign(std::move(name), std::move(builder));
}

std::shared_ptr<AsyncOperation> Engine::QueueSceneLoad(std::string name, LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    // An unknown name gives an operation that has already failed instead of an exception. A known
    // one is only queued, and is loaded when ProcessSceneLoads next runs.
    if (!IsSceneRegistered(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        operation->Fail("scene not registered: " + name);
        return operation;
    }
    _pendingLoads.push_back({std::move(name), mode, operation});
    operation->SetProgress(0.1f);
    return operation;
}

void Engine::ProcessSceneLoads() {
    std::vector<SceneLoad> loads;
    // Loads requested while these run, for instance by a builder, go into the emptied list and
    // wait for the next frame.
    loads.swap(_pendingLoads);
    for (const SceneLoad& load : loads) LoadSceneNow(load);
}

void Engine::LoadSceneNow(const SceneLoad& load) {
    if (load.mode == LoadSceneMode::Single) {
        // The scenes are listed first because UnloadScene erases from _scenes. The persistent
        // scene is left out and so survives a Single load.
        std::vector<Scene*> old;
        for (const auto& s : _scenes)
            if (s.get() != _persistentScene) old.push_back(s.get());
        for (Scene* s : old) UnloadScene(*s);
    }
    _scenes.push_back(std::make_unique<Scene>(load.name, _nextSceneHandle++));
    Scene& scene = *_scenes.back();
    _activeScene = &scene;
    scene._building = true;
    try {
        // A builder that throws is logged, but what it made so far is still activated and the
        // operation still completes.
        _sceneBuilders.at(load.name)(scene);
    } catch (const std::exception& e) {
        Log::Error("Exception while building scene '" + load.name + "': " + e.what());
    }
    scene._building = false;
    for (SceneObject* root : scene.GetRootObjects()) {
        Ref<SceneObject> ref(root);
        if (ref) RefreshActivity(*root);
    }
    load.operation->Complete();
    sceneLoaded.Invoke(scene, load.mode);
}

void Engine::UnloadScene(Scene& scene) {
    while (!scene._roots.empty()) DestroyObjectNow(*scene._roots.back());
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    // Ownership is taken before the entry is erased, so the scene is still alive when the
    // sceneUnloaded handlers receive it.
    std::unique_ptr<Scene> owned = std::move(*it);
    _scenes.erase(it);
    if (_persistentScene == &scene) _persistentScene = nullptr;
    if (_activeScene == &scene) {
        _activeScene = nullptr;
        // The loop does not stop at the first match, so the ordinary scene loaded last becomes
        // active, or none if only the persistent one remains.
        for (auto& s : _scenes)
            if (s.get() != _persistentScene) _activeScene = s.get();
    }
    sceneUnloaded.Invoke(*owned);
}

Scene* Engine::FindScene(std::string_view name) const {
    // With several scenes of one name the earliest loaded is returned; the persistent scene can be
    // found here too.
    for (const auto& s : _scenes)
        if (s->GetName() == name) return s.get();
    return nullptr;
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> scenes;
    for (const auto& s : _scenes)
        if (s.get() != _persistentScene) scenes.push_back(s.get());
    return scenes;
}

}  // namespace engine
