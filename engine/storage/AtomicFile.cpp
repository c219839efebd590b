/*
 * Replaces whole files so that a reader finds either the old content or the new, and reads them
 * back whole. TryWrite fills a temporary file beside the target, flushes it, renames it over the
 * target and then syncs the folder; Fail turns the errno of a failed step into the returned code.
 * FileStamp::Of lets a caller tell later whether a file was changed or replaced.
 */
#include "engine/storage/AtomicFile.hpp"

#include "engine/core/Log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace engine {
namespace {

// write() may take fewer bytes than offered: if 4096 of 10000 go first, the next call starts at
// 4096. On failure errno is left for the caller's Fail().
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Makes the rename itself durable; some file systems refuse fsync on a folder, which is harmless.
void SyncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which means the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Logs and returns the reason of the call that just failed, before anything else can touch errno.
std::error_code Fail(const std::filesystem::path& path, const char* what) {
    const std::error_code reason(errno, std::generic_category());
    Log::Warning("AtomicFile: " + std::string(what) + " " + path.string() + ": " + reason.message());
    return reason;
}

}  // namespace

std::optional<FileStamp> FileStamp::Of(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    constexpr std::int64_t Giga = 1'000'000'000;
    FileStamp stamp;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::int64_t>(info.st_size);
    stamp.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * Giga + info.st_mtim.tv_nsec;
    // The change time moves even when a program sets the modification time back.
    stamp.changedNs = static_cast<std::int64_t>(info.st_ctim.tv_sec) * Giga + info.st_ctim.tv_nsec;
    return stamp;
}

bool AtomicFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    return !TryWrite(path, bytes);
}

std::error_code AtomicFile::TryWrite(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::filesystem::path folder = path.parent_path();
    // The leading dot keeps half-written files out of casual folder listings.
    std::string pattern = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    // mkostemp fills in the X's inside `pattern`, which from here on is the real name. The file
    // sits in the target's folder because rename() cannot cross file systems; its owner-only mode
    // carries over to the target.
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return Fail(path, "cannot create a temporary file for");
    std::error_code failure;
    if (!WriteAll(fd, bytes)) failure = Fail(path, "cannot write");
    // Flushed before the rename, or a crash could leave the target's name on data that never
    // reached the disk.
    if (!failure && ::fsync(fd) != 0) failure = Fail(path, "cannot flush");
    // close() stands first in the test so that the descriptor is released after an earlier failure
    // too, whose reason is kept.
    if (::close(fd) != 0 && !failure) failure = Fail(path, "cannot close");
    if (!failure && ::rename(pattern.c_str(), path.c_str()) != 0) failure = Fail(path, "cannot replace");
    if (failure) {
        ::unlink(pattern.c_str());
        return failure;
    }
    SyncFolder(folder);
    return {};
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view text) {
    return Write(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// An empty file gives an empty vector; none means the file could not be opened or read, or is not
// a regular file.
std::optional<std::vector<std::uint8_t>> AtomicFile::Read(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // The size is only a hint: read until the end in case the file changes meanwhile.
    std::vector<std::uint8_t> content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[64 * 1024];
    while (true) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        content.insert(content.end(), buffer, buffer + got);
    }
    ::close(fd);
    return content;
}

}  // namespace engine
