#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace wobblo::GameData {

// The payload of a colouring page in the catalogue: its two pictures. Either may be missing.
struct ColoringBookData {
    std::string Outline;
    std::string Region;

    // None when the object has no values, or a key holds something other than text.
    static std::optional<ColoringBookData> FromJson(const nlohmann::ordered_json& data);
};

}  // namespace wobblo::GameData
