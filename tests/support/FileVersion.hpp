#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <tuple>

namespace testsupport {

// Which version of a file is on disk: a replacing write gives a new inode, any write a new
// modification time. Zero for a missing file.
inline std::tuple<std::uint64_t, std::int64_t, std::int64_t> FileVersion(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {0, 0, 0};
    return {static_cast<std::uint64_t>(info.st_ino), static_cast<std::int64_t>(info.st_mtim.tv_sec),
            static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

}  // namespace testsupport
