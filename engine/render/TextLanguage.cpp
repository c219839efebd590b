#include "engine/render/TextLanguage.hpp"

#include <map>
#include <tuple>

namespace engine {
namespace {

std::string& CurrentCode() {
    static std::string code = "en";
    return code;
}

struct FontChoice {
    const char* family;
    // fontconfig's name of the language, whose glyphs the face must cover.
    const char* fontconfigLanguage;
};

// Han characters are drawn as the language reads them: the same code point has a Japanese and a
// Chinese form, so the language picks the face, not the character.
FontChoice ChoiceFor(Script script, std::string_view code) {
    if (script == Script::Arabic) return {"Noto Sans Arabic", "ar"};
    if (script == Script::Kana || (script == Script::Han && code == "ja")) return {"Noto Sans CJK JP", "ja"};
    return {"Noto Sans CJK SC", "zh-cn"};
}

}  // namespace

Script ScriptOf(char32_t c) {
    if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
        (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) {
        // Arabic digits and the Arabic comma, semicolon and question mark read as Arabic too.
        return Script::Arabic;
    }
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F))
        return Script::Kana;
    if ((c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0x3400 && c <= 0x4DBF) ||
        (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF65) ||
        (c >= 0x20000 && c <= 0x3FFFF))
        return Script::Han;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7) ||
        (c >= 0x1E00 && c <= 0x1EFF))
        return Script::Latin;
    return Script::Common;
}

const char* ScriptTag(Script script) {
    switch (script) {
        case Script::Latin: return "Latn";
        case Script::Arabic: return "Arab";
        case Script::Han: return "Hani";
        case Script::Kana: return "Hira";
        case Script::Common: break;
    }
    return "Zyyy";
}

void TextLanguage::Set(std::string code) { CurrentCode() = std::move(code); }

const std::string& TextLanguage::Current() { return CurrentCode(); }

bool TextLanguage::IsRightToLeft(std::string_view code) {
    return code == "ar" || code.starts_with("ar-") || code == "he" || code == "fa" || code == "ur";
}

std::optional<FontFace> TextLanguage::FaceFor(Script script, std::string_view code, bool bold) {
    if (script == Script::Latin || script == Script::Common) return std::nullopt;
    const FontChoice choice = ChoiceFor(script, code);
    static std::map<std::tuple<std::string, std::string, bool>, std::optional<FontFace>> cache;
    auto key = std::make_tuple(std::string(choice.family), std::string(choice.fontconfigLanguage), bold);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto face = FindFaceForLanguage(choice.family, choice.fontconfigLanguage, bold);
    cache.emplace(std::move(key), face);
    return face;
}

}  // namespace engine
