/*
 * Guards a resource with a non-blocking flock on a file and reports who holds it when the attempt
 * fails. On success the open descriptor passes to the lock object, whose destructor closes it; on
 * failure it is closed before returning.
 */
#include "engine/platform/InstanceLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::optional<long> ReadHolder(int descriptor) {
    // Zero-filled and read one byte short, so the text always ends in a zero byte for strtol.
    char text[32] = {};
    const ssize_t length = ::pread(descriptor, text, sizeof text - 1, 0);
    // An empty file is possible even while locked: the holder takes the lock first and writes its
    // id afterwards.
    if (length <= 0) return std::nullopt;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return pid > 0 && end != text ? std::optional(pid) : std::nullopt;
}

}  // namespace

InstanceLock::Attempt InstanceLock::TryAcquire(const std::filesystem::path& file) {
    Attempt attempt;
    // Opening an existing file changes nothing in it; only the holder writes.
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        attempt.error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return attempt;
    }
    int result = 0;
    do {
        // A signal can interrupt the call before it decides, so EINTR means try again, not
        // failure.
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        if (errno == EWOULDBLOCK) {
            attempt.heldElsewhere = true;
            attempt.holder = ReadHolder(descriptor);
        } else {
            attempt.error = "cannot lock " + file.string() + ": " + std::strerror(errno);
        }
        ::close(descriptor);
        return attempt;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, so that no digits of a longer earlier id remain behind this one. The id is
    // only information: if writing fails, the lock still holds.
    if (::ftruncate(descriptor, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(descriptor, pid.data(), pid.size(), 0);
    }
    // The constructor is private, so std::make_unique could not call it.
    attempt.lock.reset(new InstanceLock(descriptor));
    return attempt;
}

InstanceLock::~InstanceLock() {
    // Closing the descriptor releases the lock; the file itself stays on disk.
    if (_descriptor >= 0) ::close(_descriptor);
}

}  // namespace engine
