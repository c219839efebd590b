#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace wobblo {

// The language code of a language as the localization table names it ("العربية" -> "ar"); "en"
// for a name it does not know.
std::string LanguageCode(std::string_view languageName);

// Tells the text drawing and the layout which language the screens are in: its fonts, and right
// to left for Arabic.
void ApplyLanguage(std::string_view languageName);

// Applies the save record's current language at the start of every frame in which it changed, so
// a choice in the language panel, or the first start's, mirrors every screen at once.
void FollowCurrentLanguage(engine::Engine& engine);

}  // namespace wobblo
