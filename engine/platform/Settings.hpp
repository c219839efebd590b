#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The settings of a build: one JSON object read from a settings file at start, with overrides
// from the command line on top. Keys may be nested objects; a dotted key ("Mail.server") reaches
// into them. A value that is missing can come from the environment: key "mail.password" is read
// from WOBBLO_MAIL_PASSWORD, which keeps secrets out of files that get shared.
class Settings {
public:
    using Json = nlohmann::ordered_json;

    // A settings file is a few kilobytes; these bound what a wrong file can cost before it is refused.
    static constexpr int MaxDepth = 64;
    static constexpr std::size_t MaxFileBytes = 16u << 20;

    // Replaces the file part; an unreadable, malformed, too large or too deeply nested file (or a
    // folder) is an error message, nothing changes.
    static std::optional<std::string> LoadFile(const std::filesystem::path& path);
    // Sets one value on top of the file; `value` is parsed as JSON when it is valid JSON (numbers,
    // true, false, objects), else taken as text.
    static void Override(std::string_view key, std::string_view value);
    static void Clear();

    static bool Has(std::string_view key);
    static const Json* Find(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static long long GetInt(std::string_view key, long long fallback = 0);
    static bool GetBool(std::string_view key, bool fallback = false);
    static std::string EnvironmentName(std::string_view key);
};

}  // namespace engine
