/*
 * Turns a POSIX locale name into the language name the app shows, and picks that locale from the
 * environment. The locale is cut into language and region, both are lowered, and the pair is
 * mapped to a code looked up in the table of known languages. Whatever finds no match becomes
 * "English".
 */
#include "app/core/Languages.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace wobblo {

const std::vector<KnownLanguage>& KnownLanguages() {
    static const std::vector<KnownLanguage> languages = {
        {"en", "English"},     {"de", "Deutsch"},    {"fr", "Français"}, {"es", "Español"},
        {"it", "Italiano"},    {"pt-BR", "Português (Brasil)"},          {"nl", "Nederlands"},
        {"pl", "Polski"},      {"tr", "Türkçe"},     {"ar", "العربية"},  {"zh-Hans", "简体中文"},
        {"ja", "日本語"},
    };
    return languages;
}

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // plain char can give for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// The code of the known language for a language and region: Portuguese is spoken here as in
// Brazil, and Chinese in simplified characters, which Taiwan, Hong Kong and Macao do not use.
std::string CodeFor(const std::string& language, const std::string& region) {
    if (language == "pt") return "pt-BR";
    if (language == "zh") return region == "tw" || region == "hk" || region == "mo" ? "" : "zh-Hans";
    return language;
}

}  // namespace

std::string LanguageForLocale(std::string_view locale) {
    // language[_REGION][.encoding][@modifier]
    const std::string_view base = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
    const std::size_t underscore = base.find_first_of("_-");
    const std::string language = Lower(base.substr(0, underscore));
    const std::string region = underscore == std::string_view::npos ? std::string() : Lower(base.substr(underscore + 1));
    const std::string code = CodeFor(language, region);
    // Codes are compared exactly, so CodeFor returns them in the table's own spelling.
    // "de_AT.UTF-8" becomes "de" and "at", and gives "Deutsch"; "zh_TW" gives an empty code and so
    // "English".
    for (const KnownLanguage& known : KnownLanguages())
        if (!code.empty() && known.code == code) return known.name;
    return "English";
}

std::string SystemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable with a value decides alone: LC_ALL=C gives "English" even when LANG
        // is de_DE.
        if (value != nullptr && *value != '\0') return LanguageForLocale(value);
    }
    return "English";
}

}  // namespace wobblo
