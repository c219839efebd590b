#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// An exclusive advisory lock (flock) on one file, held for as long as the object lives, so that only
// one program at a time owns what the file stands for (a data folder). The kernel drops the lock when
// its holder ends, however it ends: a lock file left behind by a killed program never blocks.
class InstanceLock {
public:
    struct Attempt {
        // Set when the lock was taken.
        std::unique_ptr<InstanceLock> lock;
        // Another open file holds the lock; its holder's process id when it wrote one.
        bool heldElsewhere = false;
        std::optional<long> holder;
        // Why the file could not be opened or locked, when neither of the above.
        std::string error;
    };

    // Takes the lock without waiting. The holder writes its process id into the file; a refused
    // attempt only reads it, and changes nothing.
    static Attempt TryAcquire(const std::filesystem::path& file);

    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    explicit InstanceLock(int descriptor) : _descriptor(descriptor) {}
    int _descriptor = -1;
};

}  // namespace engine
