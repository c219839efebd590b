/*
 * Runs queued jobs in order on one thread: Queue appends under the mutex and wakes Loop, which
 * takes from the front.
 */
#include "engine/core/WorkerThread.hpp"

namespace engine {

WorkerThread::WorkerThread() : _thread([this] { Loop(); }) {}

WorkerThread::~WorkerThread() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _queued.notify_one();
    _thread.join();
}

void WorkerThread::Queue(std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _queued.notify_one();
}

void WorkerThread::Loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(_mutex);
            _queued.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            // Waking to an empty queue means stopping, so jobs already queued run first.
            if (_jobs.empty()) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        // Run unlocked, so more jobs can be queued meanwhile.
        job();
    }
}

}  // namespace engine
