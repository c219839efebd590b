/*
 * Answers lookups of dotted keys from two JSON trees, the overrides first and the loaded file
 * second, with environment variables behind them. Loading replaces the file tree only, so
 * overrides survive it. The typed getters try the stored JSON type first, then read the value as
 * text, and return the caller's fallback when that does not fit.
 */
#include "engine/platform/Settings.hpp"

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace engine {
namespace {

struct SettingsState {
    Settings::Json file = Settings::Json::object();
    Settings::Json overrides = Settings::Json::object();
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

// Walks one object per dotted part: "Mail.server" looks up "Mail", then "server" inside it. A
// missing part or a non-object on the way gives null.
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

// Creates missing objects on the way. A plain value in the path is replaced: writing "a.b" while a
// is 5 turns a into an object and drops the 5.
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

}  // namespace

std::optional<std::string> Settings::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read the settings file " + path.string();
    // With exceptions turned off, malformed text gives a discarded value instead of throwing.
    Json parsed = Json::parse(in, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return "the settings file " + path.string() + " is not a JSON object";
    }
    State().file = std::move(parsed);
    return std::nullopt;
}

void Settings::Override(std::string_view key, std::string_view value) {
    Json parsed = Json::parse(value, nullptr, false);
    ReachForWrite(State().overrides, key) = parsed.is_discarded() ? Json(std::string(value)) : std::move(parsed);
}

void Settings::Clear() {
    State().file = Json::object();
    State().overrides = Json::object();
}

// The trees are not merged. With "Mail.port" overridden and "Mail.server" in the file, both keys
// are found, but "Mail" itself returns the override's object with the port alone. A pointer may
// stop being valid at the next change to the settings.
const Settings::Json* Settings::Find(std::string_view key) {
    if (const Json* v = Reach(State().overrides, key)) return v;
    return Reach(State().file, key);
}

std::string Settings::EnvironmentName(std::string_view key) {
    std::string name = "WOBBLO_";
    // Every character that is not a letter or digit becomes an underscore, so "data_dir" and
    // "data.dir" share WOBBLO_DATA_DIR.
    for (char c : key) name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(c)) : '_';
    return name;
}

bool Settings::Has(std::string_view key) {
    return Find(key) != nullptr || std::getenv(EnvironmentName(key).c_str()) != nullptr;
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
    if (const Json* v = Find(key)) {
        if (v->is_string()) return v->get<std::string>();
        // Numbers and booleans come back as their JSON text, 5 as "5". Null, objects and arrays
        // count as missing and fall through to the environment.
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
    // The whole text must be a number: "42" gives 42, while "42px" or a stored 3.7 gives the
    // fallback.
    return end != nullptr && *end == '\0' ? value : fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) {
    if (const Json* v = Find(key); v != nullptr && v->is_boolean()) return v->get<bool>();
    // Covers text, numbers and the environment: a stored 1 becomes "1" and reads as true. The
    // words must be lower case.
    std::string text = GetString(key);
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return fallback;
}

}  // namespace engine
