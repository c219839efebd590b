#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Task.hpp"
#include "engine/core/Template.hpp"

namespace engine {

struct EngineOptions {
    // Every frame advances time by `frameStep` instead of reading the wall clock; tests use it so
    // that a one-second wait costs 60 frames and no real time.
    bool virtualClock = false;
    double frameStep = 1.0 / 60.0;
};

// The phases of a frame in which systems (tweens, input, drawing) hook their work.
// EarlyUpdate runs before any component's Start or Update (input, UI events); Update after the
// components' Update and the frame tasks; LateUpdate after their LateUpdate (layout); then Render.
enum class FramePhase { EarlyUpdate, FixedUpdate, Update, LateUpdate, Render, EndOfFrame };

namespace detail {
struct TaskRunner {
    std::shared_ptr<detail::Liveness> ownerLiveness;
    Component* owner = nullptr;
    Task root;
    Wait wait;
    int executing = 0;
    bool finished = false;
    bool stopRequested = false;
};
struct DelayedCall {
    std::shared_ptr<detail::Liveness> ownerLiveness;
    const Object* owner = nullptr;
    std::string key;
    double due = 0;
    double repeat = 0;
    bool unscaled = false;
    bool cancelled = false;
    std::function<void()> call;
};
}  // namespace detail

// The running engine: scenes, the component registry, the frame loop, frame tasks, delayed calls
// and systems. One engine runs at a time and is reached through Current(); the static services
// (SceneManager, Time, Resources) talk to it.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Runs one frame through every phase.
    void RunFrame();
    void RunFrames(int count);
    // Runs frames until `done` is true (checked before each frame) or `maxFrames` ran; returns `done()`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    // Runs frames until this much unscaled time has passed.
    void RunForSeconds(double seconds);

    // The application goes to the background (true) or comes back (false); repeated values do nothing.
    void SetPaused(bool paused);
    bool IsPaused() const { return _paused; }
    // Asks the run loop to end after this frame.
    void RequestQuit() { _quitRequested = true; }
    bool IsQuitRequested() const { return _quitRequested; }
    // The quit sequence: a pause notification when not already paused, then the quit notification
    // to every component. Runs once; the destructor runs it if nobody did.
    void Shutdown();
    // From the start of Shutdown on: the pause that comes now is the last one before the run ends.
    bool IsShuttingDown() const { return _shutDown; }

    // A system's hook runs once in every frame in its phase; returns an id for RemoveSystem.
    int AddSystem(FramePhase phase, std::function<void()> hook);
    void RemoveSystem(int id);

    // A moment on one of the game clocks: GameTime(), or UnscaledTime() when `unscaled`.
    struct Due {
        double time = 0;
        bool unscaled = false;
    };
    // When a moment on a game clock comes in RealtimeSinceStartup() time, as things stand: nothing
    // while game time stands still.
    std::optional<double> RealtimeAt(Due due) const;
    // A system whose work ends at a moment of its own (a tween's end) tells it here, on the
    // RealtimeSinceStartup() clock, or nothing.
    void AddDueSource(std::function<std::optional<double>()> source);
    // The earliest moment a timed wait, a delayed call or a due source comes due, on the
    // RealtimeSinceStartup() clock (this frame's start while a scene waits to be loaded), or
    // nothing when none is timed. The run loop sleeps until then
    // when that is sooner than the next frame, so that what waits ends when it says and not up to
    // a frame later.
    std::optional<double> NextDueTime() const;

    // Runs `work` on the main thread at the start of the next frame; callable from any thread.
    void Post(std::function<void()> work);

    // Static state of other layers that must not outlive this engine registers its reset here;
    // every reset runs when the engine is destroyed, so the next engine starts clean.
    static void OnEngineReset(std::function<void()> reset);
    // Static state of other layers that can begin letting go of something slow to release (a
    // file watch) once the quit begins registers here; every hook runs at the start of Shutdown(),
    // before the pause and quit notifications, for whichever engine is the current one.
    static void OnEngineShutdown(std::function<void()> hook);

    // Finding: first in scene order and then hierarchy order, depth first.
    template <class T>
    T* FindFirstObjectByType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject(includeInactive, [&found](SceneObject& object) {
            found = object.GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsByType(bool includeInactive = false) const {
        std::vector<T*> found;
        ForEachObject(includeInactive, [&found](SceneObject& object) {
            for (T* c : object.GetComponents<T>()) found.push_back(c);
            return false;
        });
        return found;
    }
    // The first active scene object with this exact name.
    SceneObject* FindSceneObject(std::string_view name, bool includeInactive = false) const;

    // Time.
    float DeltaTime() const { return _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    double GameTime() const { return _time; }
    double UnscaledTime() const { return _unscaledTime; }
    double RealtimeSinceStartup() const;
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    unsigned long long FrameCount() const { return _frameCount; }
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float step) { _fixedDeltaTime = step > 0 ? step : _fixedDeltaTime; }
    bool UsesVirtualClock() const { return _options.virtualClock; }

    // Used by the scene objects, components and tasks of this layer.
    Scene& ActiveScene();
    Scene& PersistentScene();
    void MoveRootToScene(SceneObject& root, Scene& scene);
    void RegisterComponent(Component& component);
    void RefreshActivity(SceneObject& root);
    void RefreshComponent(Component& component);
    void RequestDestroy(Object& object);
    void DestroyNow(Object& object);
    TaskHandle StartTask(Component& owner, Task task);
    void StopTask(const TaskHandle& handle);
    void StopTasks(const Component& owner);
    void Suspend(detail::Wait wait);
    void AddDelayedCall(detail::DelayedCall call);
    void CancelDelayedCalls(const Object& owner, const std::string* key);
    bool HasDelayedCall(const Object& owner, std::string_view key) const;

    // Scene management behind SceneManager.
    void RegisterScene(std::string name, SceneManager::Builder builder);
    bool IsSceneRegistered(std::string_view name) const { return _sceneBuilders.contains(std::string(name)); }
    std::shared_ptr<AsyncOperation> QueueSceneLoad(std::string name, LoadSceneMode mode);
    Scene* FindScene(std::string_view name) const;
    std::vector<Scene*> LoadedScenes() const;
    Event<Scene&, LoadSceneMode> sceneLoaded;
    Event<Scene&> sceneUnloaded;
    std::map<std::string, Template, std::less<>> resources;

private:
    struct SceneLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;
    };
    struct System {
        int id;
        FramePhase phase;
        std::function<void()> hook;
    };

    void AdvanceTime();
    void DrainPosted();
    void ProcessSceneLoads();
    void LoadSceneNow(const SceneLoad& load);
    void UnloadScene(Scene& scene);
    void RunStarts();
    void RunComponents(bool late);
    void RunSystems(FramePhase phase);
    void RunFixedSteps();
    void ResumeTasks(bool endOfFrame);
    void RunDelayedCalls();
    void Resume(detail::TaskRunner& runner);
    void FinishRunner(detail::TaskRunner& runner);
    void ProcessDestroys();
    void Compact();
    void DestroyComponentNow(Component& component);
    void DestroyObjectNow(SceneObject& object);
    void ForEachObject(bool includeInactive, const std::function<bool(SceneObject&)>& visit) const;
    void Broadcast(const std::function<void(Component&)>& call);
    void CallHook(Component& component, const char* hook, const std::function<void()>& call);

    EngineOptions _options;
    Engine* _previous = nullptr;

    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _activeScene = nullptr;
    Scene* _persistentScene = nullptr;
    int _nextSceneHandle = 1;
    std::map<std::string, SceneManager::Builder, std::less<>> _sceneBuilders;
    std::vector<SceneLoad> _pendingLoads;

    std::vector<Ref<Component>> _components;
    std::vector<Ref<Component>> _pendingStarts;
    std::vector<Ref<Object>> _pendingDestroys;
    std::vector<std::shared_ptr<detail::TaskRunner>> _runners;
    detail::TaskRunner* _currentRunner = nullptr;
    bool _inEndOfFrame = false;
    std::vector<detail::DelayedCall> _delayedCalls;
    std::vector<System> _systems;
    int _nextSystemId = 1;
    std::vector<std::function<std::optional<double>()>> _dueSources;

    std::mutex _postedMutex;
    std::vector<std::function<void()>> _posted;

    double _startWall = 0;
    double _lastWall = 0;
    double _virtualRealtime = 0;
    float _deltaTime = 0;
    float _unscaledDeltaTime = 0;
    double _time = 0;
    double _unscaledTime = 0;
    float _timeScale = 1;
    float _fixedDeltaTime = 0.02f;
    double _fixedAccumulator = 0;
    unsigned long long _frameCount = 0;

    bool _paused = false;
    bool _quitRequested = false;
    bool _shutDown = false;
};

}  // namespace engine
