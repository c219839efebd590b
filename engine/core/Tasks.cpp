// Frame tasks and delayed calls of the engine.
#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine {

// A finished runner may still be held by the engine, so a successful lock alone doesn't prove that
// the task is running.
bool TaskHandle::IsRunning() const {
    auto runner = _runner.lock();
    return runner && !runner->finished;
}

// Runs the task's first stretch inside this call, up to its first wait, so the task may already be
// over when the handle returns. When the start is refused, the coroutine's body never runs.
TaskHandle Engine::StartTask(Component& owner, Task task) {
    if (!task.IsValid()) return {};
    if (owner._destroyed || !owner.GetSceneObject().IsActiveInHierarchy()) {
        Log::Warning("Task couldn't be started because '" + owner.GetName() + "' is inactive");
        return {};
    }
    auto runner = std::make_shared<detail::TaskRunner>();
    runner->owner = &owner;
    runner->ownerLiveness = owner.GetLiveness();
    runner->root = std::move(task);
    // A Task is created suspended, so its root handle serves as the first thing to resume.
    runner->wait.resume = runner->root.GetHandle();
    // Listed before it first runs, so that StopTasks called from the task's own body finds it.
    _runners.push_back(runner);
    TaskHandle handle{std::weak_ptr<detail::TaskRunner>(runner)};
    Resume(*runner);
    return handle;
}

// Stores the wait in the runner being resumed. A nested task's wait lands there too, with the
// innermost coroutine as the one to resume.
void Engine::Suspend(detail::Wait wait) {
    if (_currentRunner == nullptr) {
        throw std::logic_error("a frame task can only wait when it was started with StartTask");
    }
    // ResumeTasks takes timed waits only from later frames, so even a zero-second wait made in
    // frame 10 resumes in frame 11 at the earliest.
    wait.frame = _frameCount;
    // An end-of-frame wait made during the end of a frame belongs to the next one.
    if (wait.kind == detail::Wait::Kind::EndOfFrame && _inEndOfFrame) wait.frame = _frameCount + 1;
    _currentRunner->wait = std::move(wait);
}

void Engine::Resume(detail::TaskRunner& runner) {
    std::coroutine_handle<> next = runner.wait.resume;
    // Cleared before resuming, because the coroutine stores its next wait here through Suspend;
    // clearing afterwards would lose it.
    runner.wait = {};
    if (!next) return;
    // A task can start another one, which nests this call. Restoring the outer runner sends its
    // later waits to the right place.
    detail::TaskRunner* previous = _currentRunner;
    _currentRunner = &runner;
    // Tells FinishRunner that this coroutine is on the call stack, where its frame must not be
    // destroyed.
    ++runner.executing;
    next.resume();
    --runner.executing;
    _currentRunner = previous;
    // A stop asked for while the task was executing takes effect here, once it has suspended.
    if (runner.root.IsDone() || runner.stopRequested) FinishRunner(runner);
}

void Engine::FinishRunner(detail::TaskRunner& runner) {
    if (runner.executing > 0) {
        runner.stopRequested = true;
        return;
    }
    // Only a task that ran to its end reports an error; a stopped one ends silently. A nested
    // task's exception reaches the root by being rethrown where it was awaited, unless caught
    // there.
    if (runner.root.IsDone() && !runner.stopRequested) {
        if (auto error = runner.root.GetHandle().promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                // The task may have outlived its owner, so the pointer is followed only while the
                // liveness flag holds.
                std::string owner = IsAlive(runner.ownerLiveness) ? runner.owner->GetName() : "a destroyed object";
                Log::Error("Exception in a task of " + owner + ": " + e.what());
            } catch (...) {
                Log::Error("Unknown exception in a task");
            }
        }
    }
    // Set before the frame goes, so destructors of the task's locals already see it as not
    // running. Clearing the wait also releases whatever its condition captured.
    runner.finished = true;
    runner.wait = {};
    // Destroying the root frame also destroys every nested task it was awaiting.
    runner.root = Task();
}

void Engine::StopTask(const TaskHandle& handle) {
    if (auto runner = handle._runner.lock()) {
        // Must precede FinishRunner: on a task that has already finished, it skips the error
        // lookup, which would read the promise of an empty root.
        runner->stopRequested = true;
        FinishRunner(*runner);
    }
}

void Engine::StopTasks(const Component& owner) {
    for (std::size_t i = 0; i < _runners.size(); ++i) {
        // Destroying a frame runs destructors that may start tasks and grow the vector, hence the
        // index loop and the owning copy.
        auto runner = _runners[i];
        if (runner->owner == &owner && !runner->finished) {
            runner->stopRequested = true;
            FinishRunner(*runner);
        }
    }
}

void Engine::ResumeTasks(bool endOfFrame) {
    using Kind = detail::Wait::Kind;
    // Tasks started during this pass are appended beyond this count and wait for a later pass.
    const std::size_t count = _runners.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<detail::TaskRunner> runner = _runners[i];
        detail::Wait& wait = runner->wait;
        if (runner->finished || !wait.resume) continue;
        // With its owner gone the task is dropped unresumed, since its body may still use the
        // owner.
        if (!IsAlive(runner->ownerLiveness)) {
            FinishRunner(*runner);
            continue;
        }
        bool due = false;
        if (endOfFrame) {
            // A wait made in frame 10 is due at the end of frame 10; one made during that phase
            // carries 11 and sits out this pass.
            due = wait.kind == Kind::EndOfFrame && wait.frame <= _frameCount;
        } else if (wait.frame < _frameCount) {
            switch (wait.kind) {
                case Kind::NextFrame: due = true; break;
                // The tolerance absorbs summing errors: ten steps of 0.1 add up to just under 1.0
                // and would otherwise miss a one-second wait by a frame.
                case Kind::GameSeconds: due = _time >= wait.until - 1e-9; break;
                case Kind::RealSeconds: due = RealtimeSinceStartup() >= wait.until - 1e-9; break;
                case Kind::Condition: due = wait.condition(); break;
                case Kind::EndOfFrame:
                case Kind::None: break;
            }
        }
        if (due) Resume(*runner);
    }
}

void Engine::AddDueSource(std::function<std::optional<double>()> source) { _dueSources.push_back(std::move(source)); }

std::optional<double> Engine::RealtimeAt(Due due) const {
    // Game clocks stand still between frames: a moment on them is as far from this frame's start
    // in real time as it is from their reading now, slowed or hastened by the time scale.
    const double frameStart = _options.virtualClock ? _virtualRealtime : _lastWall - _startWall;
    if (due.unscaled) return frameStart + (due.time - _unscaledTime);
    // With game time halted the moment has no real time, and the division below would be by zero.
    if (_timeScale <= 0) return std::nullopt;
    // At scale 2, a moment 4 game seconds ahead is 2 real seconds after the frame start.
    return frameStart + (due.time - _time) / _timeScale;
}

// Gives the earliest real time at which timed work falls due, or none. Next-frame, end-of-frame
// and condition waits have no time of their own and don't count.
std::optional<double> Engine::NextDueTime() const {
    std::optional<double> earliest;
    auto consider = [&earliest](std::optional<double> at) {
        if (at && (!earliest || *at < *earliest)) earliest = at;
    };
    // A scene queued for loading is built at the start of the next frame: nothing is gained by
    // making what follows it wait out a whole frame first.
    if (!_pendingLoads.empty()) consider(_options.virtualClock ? _virtualRealtime : _lastWall - _startWall);
    for (const auto& runner : _runners) {
        if (runner->finished || !runner->wait.resume) continue;
        if (runner->wait.kind == detail::Wait::Kind::GameSeconds) consider(RealtimeAt({runner->wait.until, false}));
        if (runner->wait.kind == detail::Wait::Kind::RealSeconds) consider(runner->wait.until);
    }
    for (const detail::DelayedCall& call : _delayedCalls)
        if (!call.cancelled) consider(RealtimeAt({call.due, call.unscaled}));
    for (const auto& source : _dueSources) consider(source());
    return earliest;
}

void Engine::AddDelayedCall(detail::DelayedCall call) {
    call.ownerLiveness = call.owner->GetLiveness();
    // `due` arrives as a delay and becomes a moment on the chosen clock: a delay of 2 at time 10
    // is stored as 12.
    call.due += call.unscaled ? _unscaledTime : _time;
    _delayedCalls.push_back(std::move(call));
}

// Entries are marked, not erased, because a running call may cancel others while RunDelayedCalls
// walks the vector by index. A null key cancels all calls of the owner.
void Engine::CancelDelayedCalls(const Object& owner, const std::string* key) {
    for (detail::DelayedCall& call : _delayedCalls)
        if (call.owner == &owner && (key == nullptr || call.key == *key)) call.cancelled = true;
}

// A one-shot call no longer counts while its own work runs, as it is marked beforehand; a
// repeating one still does.
bool Engine::HasDelayedCall(const Object& owner, std::string_view key) const {
    return std::any_of(_delayedCalls.begin(), _delayedCalls.end(), [&](const detail::DelayedCall& call) {
        return !call.cancelled && call.owner == &owner && call.key == key;
    });
}

void Engine::RunDelayedCalls() {
    // Calls added by the work below wait for a later pass, even with no delay.
    const std::size_t count = _delayedCalls.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::DelayedCall& call = _delayedCalls[i];
        if (call.cancelled) continue;
        if (!IsAlive(call.ownerLiveness)) {
            call.cancelled = true;
            continue;
        }
        const double now = call.unscaled ? _unscaledTime : _time;
        if (now < call.due - 1e-9) continue;
        // The call may add calls (the vector may grow), so the work is copied out first.
        std::function<void()> work = call.call;
        if (call.repeat > 0) {
            // Counting from the due moment rather than from now avoids drift: due at 1.0,
            // repeating every 0.5 and run at 1.1, it is next due at 1.5. Updating before the work
            // also lets the work cancel its own repetition.
            call.due += call.repeat;
        } else {
            call.cancelled = true;
        }
        try {
            // `call` may dangle from here on if the vector grew.
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in a delayed call: ") + e.what());
        }
    }
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> handle) {
    wait.resume = handle;
    Engine::Current().Suspend(std::move(wait));
}

namespace {
WaitAwaiter MakeWait(detail::Wait::Kind kind, double until = 0, std::function<bool()> condition = {}) {
    WaitAwaiter awaiter;
    awaiter.wait.kind = kind;
    awaiter.wait.until = until;
    awaiter.wait.condition = std::move(condition);
    return awaiter;
}
}  // namespace

WaitAwaiter NextFrame() { return MakeWait(detail::Wait::Kind::NextFrame); }

WaitAwaiter WaitForEndOfFrame() { return MakeWait(detail::Wait::Kind::EndOfFrame); }

WaitAwaiter WaitForSeconds(float seconds) {
    // The deadline is fixed when the wait is created, not when it is awaited.
    return MakeWait(detail::Wait::Kind::GameSeconds, Engine::Current().GameTime() + seconds);
}

WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return MakeWait(detail::Wait::Kind::RealSeconds, Engine::Current().RealtimeSinceStartup() + seconds);
}

WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return MakeWait(detail::Wait::Kind::Condition, 0, std::move(condition));
}

WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return MakeWait(detail::Wait::Kind::Condition, 0, [c = std::move(condition)] { return !c(); });
}

WaitAwaiter WaitFor(TaskHandle task) {
    // The copied handle is weak, so waiting doesn't keep the other task alive; an empty handle
    // counts as finished.
    return WaitUntil([task] { return !task.IsRunning(); });
}

WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> operation) {
    // A null operation counts as done. The captured pointer keeps a real one alive until the wait
    // ends.
    return WaitUntil([operation] { return !operation || operation->IsDone(); });
}

}  // namespace engine
