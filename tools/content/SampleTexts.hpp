#pragma once

#include <nlohmann/json.hpp>

namespace wobblo::content {

// The localization table that ships with the sample content: the languages in display order and,
// for every text tag, its text in each of them.
class SampleTexts {
public:
    static nlohmann::ordered_json LocalizationDocument();
};

}  // namespace wobblo::content
