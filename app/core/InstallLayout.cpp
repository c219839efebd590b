#include "app/core/InstallLayout.hpp"

#include <system_error>

#include "engine/platform/Settings.hpp"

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

// The source tree's folders are known to this file alone (the build gives them to it and to no
// other), so nothing else can read from the tree an installed program was built in.
fs::path InstallLayout::SampleContentDir() {
    fs::path shared = SharedFolder();
    const std::string fallback = shared.empty() ? std::string(WOBBLO_SAMPLE_CONTENT_DIR) : (shared / "content").string();
    return engine::Settings::GetString("sample_content_dir", fallback);
}

fs::path InstallLayout::AssetDir() {
    fs::path shared = SharedFolder();
    const std::string fallback = shared.empty() ? std::string(WOBBLO_ASSET_DIR) : (shared / "assets").string();
    return engine::Settings::GetString("asset_dir", fallback);
}

fs::path InstallLayout::Asset(const fs::path& relative) { return AssetDir() / relative; }

}  // namespace wobblo
