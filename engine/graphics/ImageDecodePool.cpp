#include "engine/graphics/ImageDecodePool.hpp"

#include <algorithm>
#include <deque>
#include <thread>
#include <vector>

#include "engine/graphics/ImageCodec.hpp"
#include "engine/storage/AtomicFile.hpp"

namespace engine {

class ImageDecodePool::Workers {
public:
    Workers() {
        for (int i = 0; i < WorkerCount(); ++i) _threads.emplace_back([this] { Run(); });
    }
    ~Workers() {
        {
            std::lock_guard lock(_mutex);
            // Set under the lock so that a worker between testing the condition and falling asleep
            // cannot miss the wake-up. The joins then let running decodes finish before the queue
            // and mutex are destroyed.
            _stop = true;
        }
        _wake.notify_all();
        for (auto& thread : _threads) thread.join();
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    void Add(const std::shared_ptr<Job>& job) {
        {
            std::lock_guard lock(_mutex);
            _queue.push_back({job, job->_progress});
        }
        _wake.notify_one();
    }

private:
    // The queue does not keep a job alive: one that nobody holds any more is not decoded.
    struct Queued {
        std::weak_ptr<Job> job;
        std::shared_ptr<Job::Progress> progress;
    };

    void Run() {
        for (;;) {
            Queued next;
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
                // Jobs still queued at the end of the program have nobody waiting for them.
                if (_stop) return;
                next = std::move(_queue.front());
                _queue.pop_front();
            }
            if (!next.progress->Claim()) continue;
            if (std::shared_ptr<Job> job = next.job.lock()) Decode(*job);
            // The job, and with it the picture, is let go before its waiters wake.
            next.progress->Finish();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Queued> _queue;
    bool _stop = false;
    std::vector<std::thread> _threads;
};

std::shared_ptr<Texture> ImageDecodePool::Job::Wait() {
    // The caller would only sit and wait; it may as well take a job the workers have not reached.
    if (_progress->Claim()) {
        Decode(*this);
        _progress->Finish();
    }
    if (!IsDone()) {
        std::unique_lock lock(_progress->mutex);
        _progress->finished.wait(lock, [this] { return IsDone(); });
    }
    return _result;
}

void ImageDecodePool::Job::Progress::Finish() {
    std::lock_guard lock(mutex);
    state.store(kDone, std::memory_order_release);
    finished.notify_all();
}

int ImageDecodePool::WorkerCount() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // An unknown core count is reported as 0, and 0 - 1 is raised to 1; 3 cores give 2 workers, 8
    // give 4.
    return std::clamp(cores - 1, 1, 4);
}

void ImageDecodePool::Decode(Job& job) {
    std::shared_ptr<Texture> texture;
    if (job._bytes) {
        texture = ImageCodec::Decode(*job._bytes);
        job._bytes.reset();
    } else if (auto bytes = AtomicFile::Read(job._file)) {
        texture = ImageCodec::Decode(*bytes);
    }
    job._result = std::move(texture);
}

std::shared_ptr<ImageDecodePool::Job> ImageDecodePool::Queue(const std::shared_ptr<Job>& job) {
    static Workers workers;
    workers.Add(job);
    return job;
}

std::shared_ptr<ImageDecodePool::Job> ImageDecodePool::DecodeFile(std::filesystem::path file) {
    auto job = std::make_shared<Job>();
    job->_file = std::move(file);
    return Queue(std::move(job));
}

std::shared_ptr<ImageDecodePool::Job> ImageDecodePool::DecodeBytes(std::vector<std::uint8_t> bytes) {
    auto job = std::make_shared<Job>();
    job->_bytes = std::move(bytes);
    return Queue(std::move(job));
}

}  // namespace engine
