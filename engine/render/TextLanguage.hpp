#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/FontLibrary.hpp"

namespace engine {

// The writing systems the text drawing tells apart: each may need its own font, and Arabic is
// shaped right to left.
enum class Script { Common, Latin, Arabic, Han, Kana };

// The script of one character (a code point); punctuation, digits and spaces are Common.
Script ScriptOf(char32_t c);
// The four-letter ISO 15924 name HarfBuzz is told for a run of this script.
const char* ScriptTag(Script script);

// The language the screens are written in (a language code: "en", "ar", "zh-Hans", "ja"). It
// decides the fonts of the scripts that the text's own font may not have, and whether paragraphs
// run right to left.
class TextLanguage {
public:
    static void Set(std::string code);
    static const std::string& Current();
    static bool IsRightToLeft(std::string_view code);
    static bool RightToLeft() { return IsRightToLeft(Current()); }

    // The face for characters of `script` in language `code`, found through fontconfig by the
    // family that suits the language and the language's own tag; none when the text's own font
    // serves (Latin and Common characters) or no such font is installed.
    static std::optional<FontFace> FaceFor(Script script, std::string_view code, bool bold);
};

}  // namespace engine
