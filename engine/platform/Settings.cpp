/*
 * Answers settings lookups from two JSON trees, one loaded from a file and one filled by
 * overrides, and falls back to environment variables. A read goes through Find, which tries the
 * overrides before the file; GetString then tries the environment and last the caller's fallback.
 * GetInt and GetBool read a fitting JSON value directly and otherwise parse what GetString
 * returns. The trees are shared by the whole process without a lock, and LoadFile replaces the
 * file tree alone, so overrides may be set before or after it.
 */
#include "engine/platform/Settings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/encoding/JsonDepth.hpp"

namespace engine {
namespace {

// Both trees start as empty objects, so a lookup before any load simply misses.
struct SettingsState {
    Settings::Json file = Settings::Json::object();
    Settings::Json overrides = Settings::Json::object();
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

// Walks one dotted part at a time: "Mail.server" looks up "Mail", then "server" inside it. An
// empty key gives the root, and a part below a plain value gives nullptr.
const Settings::Json* Reach(const Settings::Json& root, std::string_view key) {
    const Settings::Json* node = &root;
    while (!key.empty()) {
        if (!node->is_object()) return nullptr;
        const std::size_t dot = key.find('.');
        const std::string part(key.substr(0, dot));
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
        key = dot == std::string_view::npos ? std::string_view{} : key.substr(dot + 1);
    }
    return node;
}

// Creates missing levels on the way. A plain value in the middle gives way to an object: writing
// "a.b" when "a" is 5 drops the 5.
Settings::Json& ReachForWrite(Settings::Json& root, std::string_view key) {
    Settings::Json* node = &root;
    while (true) {
        const std::size_t dot = key.find('.');
        const std::string part(key.substr(0, dot));
        if (!node->is_object()) *node = Settings::Json::object();
        node = &(*node)[part];
        if (dot == std::string_view::npos) return *node;
        key = key.substr(dot + 1);
    }
}

// The whole text of a regular file of at most `limit` bytes, or why not.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::size_t limit, std::string& problem) {
    // O_NONBLOCK keeps the open from hanging on a pipe without a writer; the check below then
    // refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        problem = std::strerror(errno);
        return std::nullopt;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Asked of the open descriptor, not the path, so the file checked is the file read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
        return std::nullopt;
    }
    std::string text;
    std::array<char, 1 << 16> buffer;
    while (true) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) return text;
        text.append(buffer.data(), static_cast<std::size_t>(n));
        // Counted while reading, so a file that grows meanwhile is still stopped, at most one
        // buffer past the limit.
        if (text.size() > limit) {
            problem = "it is larger than " + std::to_string(limit >> 20) + " MiB";
            return std::nullopt;
        }
    }
}

}  // namespace

std::optional<std::string> Settings::LoadFile(const std::filesystem::path& path) {
    std::string problem;
    const std::optional<std::string> text = ReadSmallFile(path, MaxFileBytes, problem);
    if (!text) return "cannot read the settings file " + path.string() + ": " + problem;
    // Checked before parsing: the parse, and every copy and destruction of the tree, recurse.
    if (!JsonNestingWithin(*text, MaxDepth)) {
        return "the settings file " + path.string() + " is nested deeper than " + std::to_string(MaxDepth) + " levels";
    }
    // With exceptions off, bad JSON comes back as a discarded value.
    Json parsed = Json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return "the settings file " + path.string() + " is not a JSON object";
    }
    // Reached only after every check, so a refused file leaves the old tree in place.
    State().file = std::move(parsed);
    return std::nullopt;
}

// The text 8080 becomes a number; hello is not valid JSON and stays text.
void Settings::Override(std::string_view key, std::string_view value) {
    Json parsed = Json::parse(value, nullptr, false);
    ReachForWrite(State().overrides, key) = parsed.is_discarded() ? Json(std::string(value)) : std::move(parsed);
}

void Settings::Clear() {
    State().file = Json::object();
    State().overrides = Json::object();
}

// The trees are not merged: an override hides the file's value at the same key, even when it is
// null or an object with fewer members.
const Settings::Json* Settings::Find(std::string_view key) {
    if (const Json* v = Reach(State().overrides, key)) return v;
    return Reach(State().file, key);
}

// "mail.smtp-port" becomes WOBBLO_MAIL_SMTP_PORT, so keys that differ only in case or punctuation
// share a variable.
std::string Settings::EnvironmentName(std::string_view key) {
    std::string name = "WOBBLO_";
    for (char c : key) name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(c)) : '_';
    return name;
}

bool Settings::Has(std::string_view key) {
    return Find(key) != nullptr || std::getenv(EnvironmentName(key).c_str()) != nullptr;
}

// Numbers and booleans come back as their JSON text; null, objects and arrays count as missing
// here.
std::string Settings::GetString(std::string_view key, std::string_view fallback) {
    if (const Json* v = Find(key)) {
        if (v->is_string()) return v->get<std::string>();
        if (!v->is_null() && !v->is_object() && !v->is_array()) return v->dump();
    }
    if (const char* env = std::getenv(EnvironmentName(key).c_str())) return env;
    return std::string(fallback);
}

long long Settings::GetInt(std::string_view key, long long fallback) {
    if (const Json* v = Find(key); v != nullptr && v->is_number_integer()) return v->get<long long>();
    std::string text = GetString(key);
    if (text.empty()) return fallback;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be a number: "12px" and "3.5" give the fallback.
    return end != nullptr && *end == '\0' ? value : fallback;
}

// The words are matched exactly, so "TRUE" or "yes" gives the fallback.
bool Settings::GetBool(std::string_view key, bool fallback) {
    if (const Json* v = Find(key); v != nullptr && v->is_boolean()) return v->get<bool>();
    std::string text = GetString(key);
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return fallback;
}

}  // namespace engine
