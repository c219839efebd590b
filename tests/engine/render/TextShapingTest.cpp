#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/TextShaper.hpp"

using namespace engine;

namespace {

constexpr int kPixelSize = 48;

// Ink of a drawing, one byte per pixel, cropped to where there is any.
struct Ink {
    int width = 0, height = 0;
    std::vector<int> alpha;
    int At(int x, int y) const { return x < 0 || y < 0 || x >= width || y >= height ? 0 : alpha[y * width + x]; }
};

Ink Crop(const std::vector<int>& alpha, int width, int height) {
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (alpha[y * width + x] > 64) minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    Ink ink;
    if (maxX < 0) return ink;
    ink.width = maxX - minX + 1;
    ink.height = maxY - minY + 1;
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) ink.alpha.push_back(alpha[y * width + x]);
    return ink;
}

Ink InkOfSurface(SDL_Surface* surface) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    std::vector<int> alpha(static_cast<std::size_t>(argb->w * argb->h));
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            alpha[y * argb->w + x] = static_cast<const Uint8*>(argb->pixels)[y * argb->pitch + x * 4 + 3];
    Ink ink = Crop(alpha, argb->w, argb->h);
    SDL_FreeSurface(argb);
    return ink;
}

// How far two drawings of the same size differ, 0 (same) to 255, at their best shift of a pixel.
double Difference(const Ink& a, const Ink& b) {
    double best = 255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            double sum = 0;
            const int w = std::max(a.width, b.width), h = std::max(a.height, b.height);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) sum += std::abs(a.At(x, y) - b.At(x + dx, y + dy));
            best = std::min(best, sum / (w * h));
        }
    return best;
}

Ink Mirrored(const Ink& ink) {
    Ink out = ink;
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x) out.alpha[y * ink.width + x] = ink.At(ink.width - 1 - x, y);
    return out;
}

// HarfBuzz's own answer for a string in one face: the glyphs and where they go.
struct Shaping {
    std::vector<hb_codepoint_t> glyphs;
    int advance = 0;  // pixels
    Ink ink;          // the glyphs drawn by FreeType where HarfBuzz puts them
};

Shaping ShapeWithHarfBuzz(const FontFace& face, const std::string& text, hb_direction_t direction) {
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face ftFace = nullptr;
    FT_New_Face(library, face.file.c_str(), face.index, &ftFace);
    FT_Set_Char_Size(ftFace, 0, kPixelSize * 64, 0, 0);
    hb_font_t* font = hb_ft_font_create_referenced(ftFace);
    hb_ft_font_set_load_flags(font, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.c_str(), -1, 0, -1);
    hb_buffer_set_direction(buffer, direction);
    hb_buffer_set_script(buffer, HB_SCRIPT_ARABIC);
    hb_buffer_set_language(buffer, hb_language_from_string("ar", -1));
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);

    Shaping result;
    const int width = kPixelSize * static_cast<int>(text.size()), height = kPixelSize * 3;
    std::vector<int> alpha(static_cast<std::size_t>(width * height));
    long pen = 0;
    for (unsigned i = 0; i < count; ++i) {
        result.glyphs.push_back(info[i].codepoint);
        FT_Load_Glyph(ftFace, info[i].codepoint, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT);
        FT_Render_Glyph(ftFace->glyph, FT_RENDER_MODE_NORMAL);
        const FT_Bitmap& bitmap = ftFace->glyph->bitmap;
        const int left = kPixelSize + static_cast<int>((pen + position[i].x_offset) / 64) + ftFace->glyph->bitmap_left;
        const int top = 2 * kPixelSize - static_cast<int>(position[i].y_offset / 64) - ftFace->glyph->bitmap_top;
        for (unsigned y = 0; y < bitmap.rows; ++y)
            for (unsigned x = 0; x < bitmap.width; ++x) {
                const int px = left + static_cast<int>(x), py = top + static_cast<int>(y);
                if (px < 0 || py < 0 || px >= width || py >= height) continue;
                int& a = alpha[py * width + px];
                a = std::min(255, a + bitmap.buffer[y * bitmap.pitch + x]);
            }
        pen += position[i].x_advance;
    }
    result.advance = static_cast<int>(std::lround(pen / 64.0));
    result.ink = Crop(alpha, width, height);
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    FT_Done_FreeType(library);
    return result;
}

// The glyph each letter has on its own, as a text drawn without shaping would show it.
std::vector<hb_codepoint_t> NominalGlyphs(const FontFace& face, const std::string& text) {
    hb_blob_t* blob = hb_blob_create_from_file(face.file.c_str());
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(face.index));
    hb_font_t* font = hb_font_create(hbFace);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.c_str(), -1, 0, -1);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    std::vector<hb_codepoint_t> glyphs;
    for (unsigned i = 0; i < count; ++i) {
        hb_codepoint_t glyph = 0;
        hb_font_get_nominal_glyph(font, info[i].codepoint, &glyph);
        glyphs.push_back(glyph);
    }
    std::reverse(glyphs.begin(), glyphs.end());
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);
    return glyphs;
}

class TextShapingTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto face = TextLanguage::FaceFor(Script::Arabic, "ar", false);
        ASSERT_TRUE(face) << "no Arabic font: scripts/install-deps.sh installs fonts-noto-core";
        arabic = *face;
    }
    FontFace arabic;
    FontRequest request{"", kPixelSize, false, false, "ar"};
};

// Words whose letters join: each takes an initial, middle or final form.
const char* const kArabicTexts[] = {"مرحبا", "هل تحب الألوان", "لوّن الصورة"};

TEST_F(TextShapingTest, ArabicIsDrawnAsHarfBuzzShapesIt) {
    for (const char* text : kArabicTexts) {
        SCOPED_TRACE(text);
        const Shaping shaped = ShapeWithHarfBuzz(arabic, text, HB_DIRECTION_RTL);
        // Shaping really changes the glyphs: joined forms, not the letters on their own.
        EXPECT_NE(shaped.glyphs, NominalGlyphs(arabic, text));

        const std::vector<TextRun> runs = LineRuns(text, request);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_TRUE(runs[0].rightToLeft);
        EXPECT_EQ(runs[0].face.file, arabic.file);
        EXPECT_NEAR(ShapedWidth(text, request), shaped.advance, 2);

        SDL_Surface* surface = RenderShapedLine(text, request, MetricsOf(text, request));
        ASSERT_NE(surface, nullptr);
        const Ink drawn = InkOfSurface(surface);
        SDL_FreeSurface(surface);
        const double toHarfBuzz = Difference(drawn, shaped.ink);
        // Drawn left to right, the same glyphs would stand in the wrong order.
        const Shaping backwards = ShapeWithHarfBuzz(arabic, text, HB_DIRECTION_LTR);
        EXPECT_LT(toHarfBuzz, 8.0);
        EXPECT_GT(Difference(drawn, backwards.ink), 4 * toHarfBuzz + 8.0);
        EXPECT_GT(Difference(drawn, Mirrored(shaped.ink)), 4 * toHarfBuzz + 8.0);
    }
}

// Runs as they stand on the screen, left to right, for a line in each reading direction.
TEST_F(TextShapingTest, RunsStandInReadingOrder) {
    struct Case {
        const char* text;
        const char* language;
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        // A Latin name inside Arabic keeps its order; the sentence reads from the right.
        {"هل تحب Wobblo؟", "ar", {"؟", "Wobblo", "هل تحب "}},
        // A number reads left to right too.
        {"انتظر 10 ثوان", "ar", {" ثوان", "10", "انتظر "}},
        // An Arabic word in a left-to-right line stays where it is written.
        {"Hello مرحبا!", "en", {"Hello ", "مرحبا", "!"}},
        {"Plain text", "en", {"Plain text"}},
        // An English text left in an Arabic screen reads as English, its "!" at its end.
        {"Finished!", "ar", {"Finished!"}},
        {"Wobblo مرحبا!", "ar", {"Wobblo ", "مرحبا", "!"}},
        // Digits are no letters: the question mark makes the line Arabic, the number still reads
        // left to right, at its right end.
        {"12 ؟", "ar", {" ؟", "12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FontRequest in = request;
        in.language = c.language;
        std::vector<std::string> texts;
        for (const TextRun& run : LineRuns(c.text, in)) texts.push_back(run.text);
        // Neighbouring runs of one face and direction may split at spaces; only the order matters.
        std::string joined, expected;
        for (const std::string& t : texts) joined += t + "|";
        for (const std::string& t : c.runs) expected += t + "|";
        EXPECT_EQ(joined, expected);
    }
}

}  // namespace
