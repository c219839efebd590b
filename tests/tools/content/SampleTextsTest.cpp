/*
 * Checks the table that SampleTexts generates against the app's own language list and built-in
 * English. The tests read the document's three parts: the language names, the texts bound to each
 * tag, and the review marks. Texts are matched to languages by position alone, so the order of the
 * names matters as much as their presence.
 */
#include "tools/content/SampleTexts.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app/core/Languages.hpp"
#include "app/localization/BuiltInTexts.hpp"

namespace wobblo::content {
namespace {

using json = nlohmann::ordered_json;

TEST(SampleTexts, EveryTextTagOfTheAppIsTranslatedAndNoRowNamesATagTheAppLacks) {
    EXPECT_EQ(SampleTexts::Problem(), std::nullopt);
}

TEST(SampleTexts, TheTableListsTheTwelveLanguagesWithATextInEachAndTheAppsOwnEnglish) {
    const json table = SampleTexts::LocalizationDocument();
    const json& languages = table.at("Languages");
    ASSERT_EQ(languages.size(), 12u);
    // Order is checked, not just membership: text i of a tag belongs to language i, and index 0
    // has to be English for the comparisons below.
    for (std::size_t i = 0; i < languages.size(); ++i) EXPECT_EQ(languages[i], KnownLanguages()[i].name);
    for (const auto& [tag, perLanguage] : table.at("LocalizationTextBindings").items()) {
        ASSERT_EQ(perLanguage.size(), languages.size()) << tag;
        for (const json& text : perLanguage) EXPECT_FALSE(text.get<std::string>().empty()) << tag;
        // A tag without built-in English skips this comparison; its texts still had to be
        // non-empty.
        if (auto english = BuiltInEnglish(tag)) EXPECT_EQ(perLanguage[0], std::string(*english)) << tag;
        // Where the app puts a number or a reason, every language leaves it room.
        if (perLanguage[0].get<std::string>().find("XX") == std::string::npos) continue;
        for (const json& text : perLanguage) EXPECT_NE(text.get<std::string>().find("XX"), std::string::npos) << tag << ": " << text;
    }
}

TEST(SampleTexts, EveryLanguageButEnglishIsMarkedAsAwaitingANativeSpeakersReview) {
    const json table = SampleTexts::LocalizationDocument();
    const json& review = table.at("Review");
    for (const KnownLanguage& language : KnownLanguages()) {
        ASSERT_TRUE(review.contains(language.name)) << language.name;
        // The equality works both ways: English must be marked reviewed, and another language
        // marked so fails too.
        EXPECT_EQ(review.at(language.name) == "reviewed", language.code == "en") << language.name;
    }
}

}  // namespace
}  // namespace wobblo::content
