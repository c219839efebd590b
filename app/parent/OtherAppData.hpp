#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace wobblo::GameData {

// The payload of an other-app item of the catalogue; keys equal the field names.
struct OtherAppData {
    std::string AppImage;
    std::string AppStoreLink;
    std::string GooglePlayLink;
    std::string Info;

    // None when `data` has no values or is not an object; text members that are missing or of
    // another kind read as empty.
    static std::optional<OtherAppData> From(const nlohmann::ordered_json& data) {
        if (!data.is_object() || data.empty()) return std::nullopt;
        auto text = [&data](const char* key) {
            auto found = data.find(key);
            return found != data.end() && found->is_string() ? found->get<std::string>() : std::string();
        };
        return OtherAppData{text("AppImage"), text("AppStoreLink"), text("GooglePlayLink"), text("Info")};
    }
};

}  // namespace wobblo::GameData
