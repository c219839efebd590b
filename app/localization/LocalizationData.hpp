#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace wobblo::GameData {

// The localization table: the languages in display order and, per tag, the text (or voice-over
// address) in each language at the language's index.
struct LocalizationData {
    std::vector<std::string> Languages;
    nlohmann::ordered_map<std::string, std::vector<std::string>> LocalizationTextBindings;
    nlohmann::ordered_map<std::string, std::vector<std::string>> LocalizationAudioBindings;
};

void from_json(const nlohmann::ordered_json& json, LocalizationData& data);

}  // namespace wobblo::GameData
