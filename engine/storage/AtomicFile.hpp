#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// Whole-file reads and writes. A write goes to a temporary file in the target's folder, is flushed
// to the disk and then renamed over the target, so the target holds either its old or its new
// content at every moment, even across a crash or a full disk.
class AtomicFile {
public:
    // False when the folder is missing or not writable, the disk is full, or the rename fails;
    // the target is then unchanged and no temporary file is left behind.
    static bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    static bool Write(const std::filesystem::path& path, std::string_view text);

    // The whole content of a regular file, or none when it is missing or unreadable.
    static std::optional<std::vector<std::uint8_t>> Read(const std::filesystem::path& path);
};

}  // namespace engine
