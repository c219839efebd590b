#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class AsyncOperation;

namespace detail {
struct TaskRunner;
}

// A frame task: a coroutine that runs across frames. Start it with Component::StartTask; inside,
// `co_await` one of the waits below, or another Task, which then runs as part of this one.
class [[nodiscard]] Task {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> done) noexcept {
                std::coroutine_handle<> next = done.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) : _handle(handle) {}
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (_handle) _handle.destroy();
    }

    bool IsValid() const { return static_cast<bool>(_handle); }
    bool IsDone() const { return !_handle || _handle.done(); }
    Handle GetHandle() const { return _handle; }

    // Awaiting a task runs it within the awaiting one; its waits become the awaiting task's waits.
    bool await_ready() const noexcept { return IsDone(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        _handle.promise().continuation = awaiting;
        return _handle;
    }
    void await_resume() const {
        if (_handle && _handle.promise().error) std::rethrow_exception(_handle.promise().error);
    }

private:
    Handle _handle;
};

// Identifies a started task; empty when the task could not start.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::weak_ptr<detail::TaskRunner> runner) : _runner(std::move(runner)) {}
    bool IsRunning() const;
    bool operator==(const TaskHandle& other) const { return !_runner.owner_before(other._runner) && !other._runner.owner_before(_runner); }

private:
    friend class Engine;
    std::weak_ptr<detail::TaskRunner> _runner;
};

namespace detail {
struct Wait {
    enum class Kind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Condition };
    Kind kind = Kind::None;
    unsigned long long frame = 0;  // the frame in which the wait began
    double until = 0;
    std::function<bool()> condition;
    std::coroutine_handle<> resume;
};
}  // namespace detail

// The awaitable behind every wait; resumed by the engine in the right phase of a later frame.
struct WaitAwaiter {
    detail::Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const noexcept {}
};

// Resumes after the component updates of the next frame.
WaitAwaiter NextFrame();
// Resumes at the end of this frame, after drawing.
WaitAwaiter WaitForEndOfFrame();
// Game time, following the time scale.
WaitAwaiter WaitForSeconds(float seconds);
// Unscaled time.
WaitAwaiter WaitForSecondsRealtime(float seconds);
// Checked once a frame, from the next frame on.
WaitAwaiter WaitUntil(std::function<bool()> condition);
WaitAwaiter WaitWhile(std::function<bool()> condition);
WaitAwaiter WaitFor(TaskHandle task);
WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> operation);

}  // namespace engine
