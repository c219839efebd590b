#include "tools/content/SampleTexts.hpp"

#include <string>
#include <utility>

#include "app/core/Languages.hpp"
#include "app/localization/BuiltInTexts.hpp"
#include "tools/content/SampleTranslations.hpp"

namespace wobblo::content {

// The sample content speaks every language the app knows, in its order.
const std::vector<KnownLanguage>& SampleTexts::Languages() { return KnownLanguages(); }

std::optional<std::string> SampleTexts::Problem() {
    std::optional<std::string> problem;
    for (const auto* rows : {&SampleTranslations::ScreenTexts(), &SampleTranslations::ParentTexts()})
        for (const TranslatedText& row : *rows)
            if (!BuiltInEnglish(row.tag)) problem = std::string("the app has no text tag ") + row.tag;
    for (const BuiltInText& text : BuiltInTexts()) {
        bool translated = false;
        for (const auto* rows : {&SampleTranslations::ScreenTexts(), &SampleTranslations::ParentTexts()})
            for (const TranslatedText& row : *rows) translated = translated || std::string_view(row.tag) == text.tag;
        if (!translated) problem = std::string("the text tag ") + text.tag + " has no translations";
    }
    return problem;
}

nlohmann::ordered_json SampleTexts::LocalizationDocument() {
    nlohmann::ordered_json document;
    document["Languages"] = nlohmann::ordered_json::array();
    for (const KnownLanguage& language : Languages()) document["Languages"].push_back(language.name);
    nlohmann::ordered_json bindings = nlohmann::ordered_json::object();
    // The app's own texts take their English from the app, the content's texts their own.
    auto add = [&bindings](const TranslatedText& row, std::string english) {
        nlohmann::ordered_json& entry = bindings[row.tag] = nlohmann::ordered_json::array({std::move(english)});
        for (const char* text : row.texts) entry.push_back(std::string(text));
    };
    for (const auto* rows : {&SampleTranslations::ScreenTexts(), &SampleTranslations::ParentTexts()})
        for (const TranslatedText& row : *rows) add(row, std::string(BuiltInEnglish(row.tag).value_or(row.tag)));
    for (const TranslatedText& row : SampleTranslations::ContentTexts()) add(row, row.tag);
    document["LocalizationTextBindings"] = std::move(bindings);
    // The generator names the voice-over files, which it writes itself.
    document["LocalizationAudioBindings"] = nlohmann::ordered_json::object();
    // Which languages a native speaker has read. Apps read only the members above, so older
    // versions pass over this one.
    nlohmann::ordered_json review = nlohmann::ordered_json::object();
    for (const KnownLanguage& language : Languages())
        review[language.name] = language.code == "en" ? "reviewed" : "awaiting a native speaker's review";
    document["Review"] = std::move(review);
    return document;
}

}  // namespace wobblo::content
