/*
 * Works out where data and preferences live and creates the folder each time it is asked for. An
 * override folder, once set, serves both purposes; without one each purpose follows its own XDG
 * variable, then the home folder, then the temporary folder.
 */
#include "engine/platform/DataFolder.hpp"

#include <cstdlib>

namespace engine {
namespace {

std::filesystem::path& OverrideFolder() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path XdgFolder(const char* variable, const char* fallbackBelowHome) {
    const char* value = std::getenv(variable);
    // Only an absolute path counts; a relative or empty value falls through to the home folder.
    if (value != nullptr && value[0] == '/') return std::filesystem::path(value) / "wobblo";
    const char* home = std::getenv("HOME");
    std::filesystem::path base = home != nullptr && home[0] != '\0' ? home : std::filesystem::temp_directory_path();
    return base / fallbackBelowHome / "wobblo";
}

// A failed creation is not reported here: the path comes back all the same, and the caller meets
// the problem when it uses the folder.
std::filesystem::path Ensure(std::filesystem::path folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder;
}

}  // namespace

std::filesystem::path DataFolder::PersistentDataPath() {
    if (!OverrideFolder().empty()) return Ensure(OverrideFolder());
    return Ensure(XdgFolder("XDG_DATA_HOME", ".local/share"));
}

std::filesystem::path DataFolder::ConfigPath() {
    if (!OverrideFolder().empty()) return Ensure(OverrideFolder());
    return Ensure(XdgFolder("XDG_CONFIG_HOME", ".config"));
}

// Only stores the path; the folder is created when one of the two paths is next requested.
void DataFolder::Override(const std::filesystem::path& folder) { OverrideFolder() = folder; }

}  // namespace engine
