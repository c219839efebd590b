/*
 * Turns a key into a pair of files in one folder: the clip, named by the key's hash, and the full
 * key beside it. Find hands back a clip when the stored key matches byte for byte, and Store
 * writes the pair. An empty folder path makes Find report a miss and Store do nothing.
 */
#include "tools/content/SpeechCache.hpp"

#include <cstdlib>
#include <cstring>
#include <span>
#include <system_error>

#include "engine/storage/AtomicFile.hpp"

namespace wobblo::content {

namespace fs = std::filesystem;

namespace {

// FNV-1a, 64 bits: the same name for the same key on every machine and compiler.
std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // Unsigned, so that a byte above 127, as in UTF-8 text, enters the hash as 128 to 255 whether
    // or not plain char is signed; otherwise file names would differ between platforms.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

}  // namespace

SpeechCache SpeechCache::FromEnvironment() {
    // Tested for null alone: a variable set to empty text still wins here and becomes the empty
    // path that turns the cache off, while an empty XDG_CACHE_HOME or HOME counts as unset.
    if (const char* chosen = std::getenv("WOBBLO_SPEECH_CACHE")) return SpeechCache(chosen);
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && *xdg != '\0')
        return SpeechCache(fs::path(xdg) / "wobblo-content" / "speech");
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return SpeechCache(fs::path(home) / ".cache" / "wobblo-content" / "speech");
    return SpeechCache({});
}

fs::path SpeechCache::PathOf(const std::string& key) const {
    char name[32];
    // Sixteen hex digits padded with zeros, ".ogg" and the terminator take 21 of the 32 bytes.
    std::snprintf(name, sizeof name, "%016llx.ogg", static_cast<unsigned long long>(Fnv1a(key)));
    return _folder / name;
}

std::optional<std::vector<std::uint8_t>> SpeechCache::Find(const std::string& key) const {
    if (_folder.empty()) return std::nullopt;
    // The key is stored beside the clip, so that two keys with one hash never swap clips.
    auto stored = engine::AtomicFile::Read(fs::path(PathOf(key)).replace_extension(".key"));
    if (!stored || std::string(stored->begin(), stored->end()) != key) return std::nullopt;
    auto bytes = engine::AtomicFile::Read(PathOf(key));
    if (!bytes || bytes->empty()) return std::nullopt;
    return bytes;
}

void SpeechCache::Store(const std::string& key, const std::vector<std::uint8_t>& bytes) const {
    if (_folder.empty()) return;
    std::error_code error;
    fs::create_directories(_folder, error);
    if (error) return;
    // The clip goes first, so under a name not used before the key file appears once its clip is
    // in place. If writing stops in between, Find sees no key and reports a miss.
    if (!engine::AtomicFile::Write(PathOf(key), std::span<const std::uint8_t>(bytes))) return;
    const std::vector<std::uint8_t> text(key.begin(), key.end());
    engine::AtomicFile::Write(fs::path(PathOf(key)).replace_extension(".key"), std::span<const std::uint8_t>(text));
}

}  // namespace wobblo::content
