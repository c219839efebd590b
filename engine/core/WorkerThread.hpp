#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

namespace engine {

// One thread that lives as long as this object and runs the jobs given to it, one after the other.
// For work that comes back often (a stored catalogue read at every menu): a thread started afresh
// each time costs its start, and the memory it allocates comes new from the system each time,
// page by page, while a thread kept alive reuses what it freed before.
class WorkerThread {
public:
    WorkerThread();
    // Runs the jobs still queued, then ends the thread.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // The job's result, or what it threw, once it has run.
    template <class F>
    auto Run(F job) -> std::future<std::invoke_result_t<F&>> {
        using Result = std::invoke_result_t<F&>;
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
        std::future<Result> result = task->get_future();
        Queue([task] { (*task)(); });
        return result;
    }

private:
    void Queue(std::function<void()> job);
    void Loop();

    std::mutex _mutex;
    std::condition_variable _queued;
    std::deque<std::function<void()>> _jobs;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace engine
