#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/Languages.hpp"

namespace wobblo::content {

// The localization table that ships with the sample content: the languages in display order and,
// for every text tag, its text in each of them.
class SampleTexts {
public:
    static const std::vector<KnownLanguage>& Languages();
    static nlohmann::ordered_json LocalizationDocument();
    // What is wrong with the translations: a row for a tag the app lacks, or an app tag without a
    // row; none when they match.
    static std::optional<std::string> Problem();
};

}  // namespace wobblo::content
