#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/graphics/Texture.hpp"

namespace engine {

// Decodes picture files on a few worker threads, so that a batch of downloaded pictures is decoded
// while the rest still arrive instead of one after the other on the main thread at the end. A job
// only reads its file and fills a texture in memory that nobody else sees until it is done; the
// texture reaches the screen on the main thread, where the renderer uploads it when it is drawn.
class ImageDecodePool {
public:
    class Job {
    public:
        bool IsDone() const { return _progress->state.load(std::memory_order_acquire) == kDone; }
        // The picture, or nullptr when the file is missing or does not decode. A job no worker has
        // started yet is decoded by the caller itself; otherwise this blocks until it is done.
        std::shared_ptr<Texture> Wait();

    private:
        friend class ImageDecodePool;
        enum : int { kQueued, kRunning, kDone };
        // Where the job stands, apart from the job itself: the queue and the workers hold only
        // this until a worker claims the job, and a worker lets go of the job before it signals,
        // so once a waiter wakes, nobody but the waiters holds the picture.
        struct Progress {
            std::atomic<int> state{kQueued};
            std::mutex mutex;
            std::condition_variable finished;
            // Whoever moves the job from queued to running decodes it.
            bool Claim() {
                int queued = kQueued;
                return state.compare_exchange_strong(queued, kRunning, std::memory_order_acq_rel);
            }
            void Finish();
        };
        std::filesystem::path _file;
        // Decoded instead of the file when the picture is already in memory.
        std::optional<std::vector<std::uint8_t>> _bytes;
        std::shared_ptr<Texture> _result;
        std::shared_ptr<Progress> _progress = std::make_shared<Progress>();
    };

    // Queues the file; the first call starts the workers, which live until the program ends.
    static std::shared_ptr<Job> DecodeFile(std::filesystem::path file);
    // Queues a picture that is already in memory, a download's body for one.
    static std::shared_ptr<Job> DecodeBytes(std::vector<std::uint8_t> bytes);

    // How many workers decode at once: a few, leaving a core to the main thread.
    static int WorkerCount();

private:
    class Workers;
    // Fills the job's result; the caller then finishes its progress.
    static void Decode(Job& job);
    static std::shared_ptr<Job> Queue(const std::shared_ptr<Job>& job);
};

}  // namespace engine
