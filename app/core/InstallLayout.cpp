/*
 * Resolves data paths from the running executable via Linux's /proc, using compile-time folders
 * unless an installed content folder exists.
 */
#include "app/core/InstallLayout.hpp"

#include <system_error>

namespace wobblo {

namespace fs = std::filesystem;

fs::path InstallLayout::ExecutableFolder() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path();
}

fs::path InstallLayout::SharedFolder() {
    fs::path executable = ExecutableFolder();
    if (executable.empty()) return {};
    // Normalised as text alone: /opt/bin gives /opt/share/wobblo.
    fs::path shared = (executable / ".." / "share" / "wobblo").lexically_normal();
    std::error_code error;
    // The content folder alone marks an installation, so AssetDir also depends on it and does not
    // check that assets exists.
    return fs::is_directory(shared / "content", error) ? shared : fs::path();
}

std::string InstallLayout::SampleContentDir() {
    fs::path shared = SharedFolder();
    return shared.empty() ? std::string(WOBBLO_SAMPLE_CONTENT_DIR) : (shared / "content").string();
}

std::string InstallLayout::AssetDir() {
    fs::path shared = SharedFolder();
    return shared.empty() ? std::string(WOBBLO_ASSET_DIR) : (shared / "assets").string();
}

}  // namespace wobblo
