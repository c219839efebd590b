#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {

// Tells one version of a file from another without reading it: a file replaced by a write has a new
// inode, and an edit in place changes its size or its change time, which no program can set back.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;

    // None when the path is missing or not a regular file.
    static std::optional<FileStamp> Of(const std::filesystem::path& path);
    bool operator==(const FileStamp&) const = default;
};

// Whole-file reads and writes. A write goes to a temporary file in the target's folder, is flushed
// to the disk and then renamed over the target, so the target holds either its old or its new
// content at every moment, even across a crash or a full disk.
class AtomicFile {
public:
    // False when the folder is missing or not writable, the disk is full, or the rename fails;
    // the target is then unchanged and no temporary file is left behind.
    static bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    static bool Write(const std::filesystem::path& path, std::string_view text);
    // The same write, saying why it failed (a full disk, a folder that cannot be written): an
    // empty error when the file was written.
    static std::error_code TryWrite(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

    // The whole content of a regular file, or none when it is missing or unreadable.
    static std::optional<std::vector<std::uint8_t>> Read(const std::filesystem::path& path);
};

}  // namespace engine
