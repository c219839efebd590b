#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/localization/LanguageLayout.hpp"
#include "engine/render/TextShaper.hpp"
#include "tools/content/SampleTexts.hpp"

using namespace engine;

namespace {

// Characters that draw nothing and need no glyph.
bool DrawsNothing(char32_t c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == 0x200F || c == 0x200E; }

std::vector<char32_t> CodePoints(const std::string& text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        points.push_back(c);
        i += length;
    }
    return points;
}

// Every character of every text, in every language of the table, has a glyph in the face its
// run is drawn with: no empty boxes where letters should be. Returns what is missing.
std::vector<std::string> MissingGlyphs(const nlohmann::ordered_json& table) {
    std::vector<std::string> missing;
    const auto& languages = table.at("Languages");
    for (const auto& [tag, texts] : table.at("LocalizationTextBindings").items()) {
        for (std::size_t i = 0; i < texts.size() && i < languages.size(); ++i) {
            const std::string language = languages[i].get<std::string>();
            const std::string code = wobblo::LanguageCode(language);
            const std::string text = texts[i].get<std::string>();
            for (bool bold : {false, true}) {
                const FontRequest request{"", 32, bold, false, code};
                std::size_t start = 0;
                while (start <= text.size()) {
                    const std::size_t end = std::min(text.find('\n', start), text.size());
                    for (const TextRun& run : LineRuns(text.substr(start, end - start), request)) {
                        TTF_Font* font = FontLibrary::GetFace(run.face, 32);
                        for (char32_t c : CodePoints(run.text)) {
                            if (DrawsNothing(c)) continue;
                            if (font == nullptr || TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) == 0)
                                missing.push_back(tag + " in " + language + ": U+" + std::to_string(static_cast<unsigned>(c)) +
                                                  " in " + run.face.file);
                        }
                    }
                    start = end + 1;
                }
            }
        }
    }
    return missing;
}

TEST(TableFontsTest, EveryGlyphOfTheShippedTableIsInItsLanguagesFont) {
    EXPECT_EQ(MissingGlyphs(wobblo::content::SampleTexts::LocalizationDocument()), std::vector<std::string>{});
}

// A table in Arabic, Chinese and Japanese as well, so the check means something whatever
// languages the shipped table holds.
TEST(TableFontsTest, EveryGlyphOfArabicChineseAndJapaneseTextsIsInItsLanguagesFont) {
    std::ifstream in(std::string(WOBBLO_FIXTURES) + "/localization/scripts-table.json");
    ASSERT_TRUE(in.good());
    const nlohmann::ordered_json table = nlohmann::ordered_json::parse(in);
    EXPECT_EQ(MissingGlyphs(table), std::vector<std::string>{});
}

// The faces come from fontconfig by language: Arabic from Noto Sans Arabic, Japanese and Chinese
// from the Noto CJK collection, each its own face of it; Latin letters keep the app's font.
TEST(TableFontsTest, EachLanguageGetsItsOwnFace) {
    const auto arabic = TextLanguage::FaceFor(Script::Arabic, "ar", false);
    const auto japanese = TextLanguage::FaceFor(Script::Han, "ja", false);
    const auto chinese = TextLanguage::FaceFor(Script::Han, "zh-Hans", false);
    ASSERT_TRUE(arabic && japanese && chinese);
    EXPECT_NE(arabic->file.find("NotoSansArabic"), std::string::npos);
    EXPECT_NE(japanese->file.find("NotoSansCJK"), std::string::npos);
    EXPECT_EQ(japanese->file, chinese->file);
    EXPECT_NE(japanese->index, chinese->index);
    EXPECT_FALSE(TextLanguage::FaceFor(Script::Latin, "ja", false));
    const auto latin = LineRuns("Wobblo", FontRequest{"", 32, false, false, "de"});
    ASSERT_EQ(latin.size(), 1u);
    EXPECT_EQ(latin[0].face.file, FontLibrary::Resolve("", false, false)->file);
}

}  // namespace
