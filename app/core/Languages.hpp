#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wobblo {

// The languages the app speaks: the name the language list shows (and the save record keeps) and
// its code, in the order the list shows them.
struct KnownLanguage {
    std::string code;
    std::string name;
};

const std::vector<KnownLanguage>& KnownLanguages();

// The language of a POSIX locale name ("de_AT.UTF-8", "pt_BR", "zh_CN"): the known language of
// its language and region, else "English" (also for "C" and "POSIX").
std::string LanguageForLocale(std::string_view locale);

// The language of this system's messages: the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty, as the C library picks it.
std::string SystemLanguage();

}  // namespace wobblo
