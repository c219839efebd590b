/*
 * Finds the folder on this desktop that pictures are saved to and writes them there. The album
 * path is the pictures folder plus two names reduced to plain characters, and the permission check
 * and the save share one writability test that creates the album on the way. The folder is worked
 * out afresh on each call, so the only state kept is the ask preference, which must be cleared
 * before the permission check looks at the disk.
 */
#include "app/services/NativeGallery.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/storage/AtomicFile.hpp"
#include "engine/storage/PreferenceStore.hpp"

namespace wobblo {

namespace fs = std::filesystem;

namespace {

fs::path Home() {
    const char* home = std::getenv("HOME");
    return home != nullptr && *home != '\0' ? fs::path(home) : fs::path("/tmp");
}

// Only letters, digits, dot, dash, underscore and space; never a path of its own.
std::string PlainName(std::string_view name) {
    std::string plain;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == '_' || c == ' ';
        // Each refused byte becomes one underscore before the leading dots go: "../cat" turns into
        // ".._cat" and then "_cat".
        plain += ok ? c : '_';
    }
    while (!plain.empty() && plain.front() == '.') plain.erase(plain.begin());
    return plain.empty() ? std::string("_") : plain;
}

bool Writable(const fs::path& album) {
    std::error_code error;
    fs::create_directories(album, error);
    // Adding a file to a folder needs both write and search rights on it.
    return fs::is_directory(album, error) && ::access(album.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

fs::path NativeGallery::PicturesFolder() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const fs::path config = configHome != nullptr && *configHome == '/' ? fs::path(configHome) : Home() / ".config";
    std::ifstream dirs(config / "user-dirs.dirs");
    std::string line;
    while (std::getline(dirs, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        if (!line.starts_with(key)) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // The remainder still starts with a slash, and joining an absolute path would replace the
        // home folder, so relative_path strips it first.
        if (value.starts_with("$HOME")) return Home() / fs::path(value.substr(5)).relative_path();
        if (value.starts_with("/")) return fs::path(value);
    }
    return Home() / "Pictures";
}

fs::path NativeGallery::AlbumFile(std::string_view album, std::string_view fileName) {
    return PicturesFolder() / PlainName(album) / PlainName(fileName);
}

NativeGallery::Permission NativeGallery::CheckPermission(std::string_view album) {
    // A pending question is answered before the disk is touched, so no folder is created yet.
    if (engine::PreferenceStore::Default().GetInt(AskPermissionKey) == 1) return Permission::ShouldAsk;
    return Writable(PicturesFolder() / PlainName(album)) ? Permission::Granted : Permission::Denied;
}

NativeGallery::Permission NativeGallery::RequestPermission(std::string_view album) {
    engine::PreferenceStore::Default().SetInt(AskPermissionKey, 0);
    engine::PreferenceStore::Default().Save();
    return CheckPermission(album);
}

bool NativeGallery::SaveImageToGallery(const std::string& bytes, std::string_view album, std::string_view fileName) {
    const fs::path path = AlbumFile(album, fileName);
    if (!Writable(path.parent_path())) return false;
    return engine::AtomicFile::Write(path, std::string_view(bytes));
}

}  // namespace wobblo
