/*
 * Checks how a POSIX locale name is turned into one of the language names the program offers, and
 * which environment variable supplies that name. LanguageForLocale is tested with plain strings;
 * SystemLanguage reads the process environment, so its test uses a fixture that saves and restores
 * the variables.
 */
#include "app/core/Languages.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <string>

namespace wobblo {
namespace {

// Encoding and "@" suffixes are ignored, and so is letter case. The region matters for Chinese: CN
// and SG give the simplified script, TW falls back to English. Portuguese of either region gives
// the Brazilian entry.
TEST(Languages, ALocaleNameGivesTheLanguageOfItsLanguageAndRegion) {
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {
        {"de_AT.UTF-8", "Deutsch"},       {"de_DE.UTF-8", "Deutsch"},
        {"fr_CA", "Français"},            {"es_MX.utf8", "Español"},
        {"it_IT@euro", "Italiano"},       {"pt_BR", "Português (Brasil)"},
        {"pt_PT.UTF-8", "Português (Brasil)"},
        {"nl_BE.UTF-8", "Nederlands"},    {"pl_PL", "Polski"},
        {"tr_TR.UTF-8", "Türkçe"},        {"ar_EG.UTF-8", "العربية"},
        {"zh_CN.UTF-8", "简体中文"},      {"zh_SG", "简体中文"},
        {"zh_TW.UTF-8", "English"},       {"ja_JP.UTF-8", "日本語"},
        {"en_GB.UTF-8", "English"},       {"C", "English"},
        {"POSIX", "English"},             {"C.UTF-8", "English"},
        {"sv_SE.UTF-8", "English"},       {"", "English"},
        {"DE_de", "Deutsch"},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageForLocale(c.locale), c.language) << c.locale;
}

// Sets the three locale variables for one test and puts them back after it.
class SystemLanguageTest : public ::testing::Test {
protected:
    // The values are copied because the pointer from getenv may not survive a later setenv. An
    // unset variable is kept apart from an empty one by nullopt.
    SystemLanguageTest() {
        for (std::size_t i = 0; i < 3; ++i) {
            const char* value = std::getenv(kNames[i]);
            _saved[i] = value == nullptr ? std::nullopt : std::optional<std::string>(value);
        }
    }
    ~SystemLanguageTest() override {
        for (std::size_t i = 0; i < 3; ++i) Set(kNames[i], _saved[i] ? _saved[i]->c_str() : nullptr);
    }
    // A null value removes the variable, while "" leaves it set but empty; the test needs both
    // states.
    static void Set(const char* name, const char* value) {
        if (value == nullptr) ::unsetenv(name);
        else ::setenv(name, value, 1);
    }
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> _saved[3];
};

// A "C" in LC_ALL is not empty, so it decides for English even though LANG asks for German.
TEST_F(SystemLanguageTest, LcAllThenLcMessagesThenLangDecideAndAnEmptyOneIsPassedOver) {
    const struct {
        const char* all;
        const char* messages;
        const char* lang;
        const char* language;
    } cases[] = {
        {"fr_FR.UTF-8", "de_DE.UTF-8", "es_ES.UTF-8", "Français"},
        {nullptr, "de_DE.UTF-8", "es_ES.UTF-8", "Deutsch"},
        {"", "", "es_ES.UTF-8", "Español"},
        {nullptr, nullptr, "ja_JP.UTF-8", "日本語"},
        {"C", nullptr, "de_DE.UTF-8", "English"},
        {nullptr, nullptr, nullptr, "English"},
    };
    // Each row sets or removes all three variables, so nothing carries over from the row before.
    for (const auto& c : cases) {
        Set("LC_ALL", c.all);
        Set("LC_MESSAGES", c.messages);
        Set("LANG", c.lang);
        EXPECT_EQ(SystemLanguage(), c.language) << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
                                                << (c.lang ? c.lang : "-");
    }
}

}  // namespace
}  // namespace wobblo
