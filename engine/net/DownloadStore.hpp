#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class HttpRequest;

// Puts downloaded bodies into their destination files on a few worker threads. Creating tens of
// thousands of small files is mostly the file system's work on the folder, which several workers
// share better than one thread does, and none of it waits for the network or the frame.
class DownloadStore {
public:
    // `onStored` runs on a worker once a request's body is in its file (or failed to get there).
    explicit DownloadStore(std::function<void(std::shared_ptr<HttpRequest>)> onStored);
    // Requests still queued are dropped unstored.
    ~DownloadStore();
    DownloadStore(const DownloadStore&) = delete;
    DownloadStore& operator=(const DownloadStore&) = delete;

    void Add(std::shared_ptr<HttpRequest> request);

    static int WorkerCount();

private:
    void Run();

    std::function<void(std::shared_ptr<HttpRequest>)> _onStored;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::shared_ptr<HttpRequest>> _queue;
    bool _stop = false;
    std::vector<std::thread> _threads;
};

}  // namespace engine
