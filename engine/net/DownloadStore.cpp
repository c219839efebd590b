/*
 * Add queues requests under one mutex and wakes a worker, whose Run loop takes the oldest, stores
 * its body and passes it to the callback.
 */
#include "engine/net/DownloadStore.hpp"

#include <algorithm>

#include "engine/net/HttpRequest.hpp"

namespace engine {

DownloadStore::DownloadStore(std::function<void(std::shared_ptr<HttpRequest>)> onStored)
    : _onStored(std::move(onStored)) {}

DownloadStore::~DownloadStore() {
    {
        // Without the lock, a worker between its check and its sleep could miss the wake-up, and
        // join would hang.
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    for (auto& thread : _threads) thread.join();
}

int DownloadStore::WorkerCount() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // An unknown core count of 0 gives -1, raised to 1; 8 cores give 7, cut to 4.
    return std::clamp(cores - 1, 1, 4);
}

void DownloadStore::Add(std::shared_ptr<HttpRequest> request) {
    {
        std::lock_guard lock(_mutex);
        // The workers start with the first file: most runs store none.
        if (_threads.empty())
            for (int i = 0; i < WorkerCount(); ++i) _threads.emplace_back([this] { Run(); });
        _queue.push_back(std::move(request));
    }
    _wake.notify_one();
}

void DownloadStore::Run() {
    for (;;) {
        std::shared_ptr<HttpRequest> next;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
            if (_stop) return;
            next = std::move(_queue.front());
            _queue.pop_front();
        }
        // The lock is released by now, so other workers and Add go on meanwhile.
        next->StoreBody();
        _onStored(std::move(next));
    }
}

}  // namespace engine
