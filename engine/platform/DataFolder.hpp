#pragma once

#include <filesystem>

namespace engine {

// Where the program keeps what it writes. By default the XDG folders of the user
// ($XDG_DATA_HOME/wobblo for data, $XDG_CONFIG_HOME/wobblo for preferences); with a
// data folder given on the command line, everything lives inside that one folder.
class DataFolder {
public:
    // The persistent data folder (created on first use).
    static std::filesystem::path PersistentDataPath();
    // The folder that holds the preference store (created on first use).
    static std::filesystem::path ConfigPath();

    // Puts data and preferences in one folder; an empty path returns to the XDG defaults.
    static void Override(const std::filesystem::path& folder);
};

}  // namespace engine
