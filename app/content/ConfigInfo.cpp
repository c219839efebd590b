/*
 * Reads the version record with JSON exceptions turned off, so malformed text gives none instead
 * of throwing; a missing or non-string md5 is tolerated and leaves the digest empty.
 */
#include "app/content/ConfigInfo.hpp"

#include <nlohmann/json.hpp>

namespace wobblo {

std::optional<ConfigInfo> ConfigInfo::Parse(std::string_view text) {
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    auto ver = json.find("ver");
    if (ver == json.end() || !ver->is_number()) return std::nullopt;
    ConfigInfo info;
    info.ver = ver->get<float>();
    if (auto md5 = json.find("md5"); md5 != json.end() && md5->is_string()) info.md5 = md5->get<std::string>();
    return info;
}

}  // namespace wobblo
