/*
 * Draws text in near-black on the light background and judges the result by the box around its
 * dark pixels, as exact glyph shapes depend on the font. The tests cover clipping, alignment,
 * wrapping, canvas scale, shrinking to fit and the reuse of text already drawn. Text metrics are
 * also tested on their own, without a window, and serve the shrinking test as the measure of a
 * line's natural width. Texts made by the fixture share one canvas, created with the first of
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/TextMetrics.hpp"
#include "engine/ui/Text.hpp"
#include "engine/render/RenderFixture.hpp"

using namespace engine;

namespace {

// Starts inside out, with minimums far beyond the frame and maximums at -1, so the first dark
// pixel sets all four sides. If there is none, Height and Width come out negative, and a count of
// 0 is the way to tell.
struct Box {
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
    int count = 0;
    int Height() const { return maxY - minY + 1; }
    int Width() const { return maxX - minX + 1; }
};

// Where the frame is dark (text in near-black on the light clear colour), y counted from the bottom.
Box DarkPixels(const Texture& frame) {
    Box box;
    for (int y = 0; y < frame.GetHeight(); ++y) {
        for (int x = 0; x < frame.GetWidth(); ++x) {
            const std::uint8_t* p = frame.PixelAt(x, frame.GetHeight() - 1 - y);
            // Skips pixels whose three channels average above 128. The text colour 0x202020 sums
            // to 96, far below the limit of 384, so the paler pixels at a glyph's edge count only
            // when they are mostly covered.
            if (p[0] + p[1] + p[2] > 3 * 128) continue;
            box.minX = std::min(box.minX, x), box.maxX = std::max(box.maxX, x);
            box.minY = std::min(box.minY, y), box.maxY = std::max(box.maxY, y);
            ++box.count;
        }
    }
    return box;
}

class TextRenderTest : public testsupport::RenderTest {
protected:
    Text* MakeText(float x, float y, float w, float h, const std::string& content, int size = 24) {
        if (canvas == nullptr) canvas = MakeCanvas();
        auto* text = MakeRect(canvas, x, y, w, h, "Text")->AddComponent<Text>();
        text->SetText(content);
        text->fontSize = size;
        text->color = Color::FromHex(0x202020);
        return text;
    }
    SceneObject* canvas = nullptr;
};

TEST_F(TextRenderTest, TextIsDrawnInsideItsRectangleOnly) {
    MakeText(20, 20, 160, 60, "Hello wobblo");
    auto frame = Frame();
    const Box box = DarkPixels(*frame);
    EXPECT_GT(box.count, 100);
    EXPECT_GE(box.minX, 20);
    EXPECT_LT(box.maxX, 180);
    EXPECT_GE(box.minY, 20);
    EXPECT_LT(box.maxY, 80);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (x < 20 || x >= 180 || y < 20 || y >= 80) {
                // ASSERT ends the test at the first stray pixel, where EXPECT could report
                // thousands of them.
                ASSERT_EQ(At(*frame, x, y), Background()) << x << "," << y;
            }

    // Edges are smooth: between the dark strokes and the background lie pixels of every shade.
    int shades = 0;
    for (int y = 20; y < 80; ++y)
        for (int x = 20; x < 180; ++x) {
            const int red = static_cast<int>(At(*frame, x, y) >> 16);
            // Adds one for each pixel whose red lies between the two limits, so this is a number
            // of pixels and not of distinct shades.
            shades += red > 0x40 && red < 0xE0;
        }
    EXPECT_GT(shades, 20);
}

TEST_F(TextRenderTest, AlignmentPlacesTheTextInItsRectangle) {
    struct Case {
        TextAnchor anchor;
        bool left, right, top, bottom;  // which edges the text hugs
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, true, false, true, false},
        {TextAnchor::MiddleCenter, false, false, false, false},
        {TextAnchor::LowerRight, false, true, false, true},
    };
    Text* text = MakeText(10, 10, 180, 80, "Wobbly");
    for (const Case& c : cases) {
        // The same text is realigned for each case, so nothing but the alignment differs between
        // the frames.
        text->alignment = c.anchor;
        const Box box = DarkPixels(*Frame());
        const int name = static_cast<int>(c.anchor);
        // The rectangle spans x 10 to 190 and y 10 to 90. Hugging a side means coming within about
        // 5 pixels of it, while top and bottom allow more because a line has free space above and
        // below its letters.
        EXPECT_EQ(box.minX < 15, c.left) << name;
        EXPECT_EQ(box.maxX > 185, c.right) << name;
        EXPECT_EQ(box.maxY > 70, c.top) << name;
        EXPECT_EQ(box.minY < 20, c.bottom) << name;
        if (!c.left && !c.right) {
            // The rectangle's middle is 10 + 180 / 2 = 100.
            EXPECT_NEAR((box.minX + box.maxX) / 2.0, 100, 4) << name;
        }
    }
}

TEST_F(TextRenderTest, LongTextWrapsAtTheRectangleWidth) {
    Text* text = MakeText(10, 0, 100, 100, "colour the big friendly dragon", 16);
    text->alignment = TextAnchor::UpperLeft;
    const Box wrapped = DarkPixels(*Frame());
    EXPECT_LT(wrapped.maxX, 110);
    EXPECT_GT(wrapped.Height(), 2 * 16) << "more than one line";

    text->wrap = false;
    const Box single = DarkPixels(*Frame());
    EXPECT_LT(single.maxX, 110) << "one line, cut with an ellipsis at the rectangle's edge";
    EXPECT_GT(single.maxX, 90) << "and filling the rectangle up to it";
    EXPECT_LT(single.Height(), wrapped.Height());

    text->wrap = true;
    text->lineSpacing = 1.3f;
    EXPECT_GT(DarkPixels(*Frame()).Height(), wrapped.Height());
}

TEST_F(TextRenderTest, TextFollowsTheCanvasScale) {
    MakeText(0, 0, 100, 50, "Ag");
    // Measured before the scaler is added, as the height to compare with. At scale 2 the 100 by 50
    // rectangle fills the 200 by 100 screen, so the doubled letters still have room.
    const int plain = DarkPixels(*Frame()).Height();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 2;
    canvas->GetComponent<Canvas>()->ApplyScreen(200, 100);
    EXPECT_NEAR(DarkPixels(*Frame()).Height(), 2 * plain, 3);
}

TEST_F(TextRenderTest, AnUnchangedTextIsDrawnOnceAndRecoloredWithoutRedrawing) {
    Text* text = MakeText(20, 20, 160, 60, "Same every frame");
    CanvasRenderer& renderer = window->GetCanvasRenderer();
    Frame();
    EXPECT_EQ(renderer.GetStats().textRenders, 1u);
    Frame();
    text->color = Color::FromHex(0x4060FF);
    auto frame = Frame();
    EXPECT_EQ(renderer.GetStats().textRenders, 1u);
    // Of the three frames the first draws the text and the other two reuse it, the recoloured one
    // included, so the colour must be applied when the stored text is put on the screen.
    EXPECT_EQ(renderer.GetStats().textCacheHits, 2u);
    bool blue = false;
    for (int x = 20; x < 180 && !blue; ++x)
        for (int y = 20; y < 80 && !blue; ++y) blue = (At(*frame, x, y) & 0xFF) > 0xC0 && (At(*frame, x, y) >> 16) < 0x80;
    EXPECT_TRUE(blue) << "the new colour shows";

    text->SetText("Changed");
    Frame();
    EXPECT_EQ(renderer.GetStats().textRenders, 2u);
}

TEST(TextMetricsMeasure, WidthGrowsWithTheTextAndTheSize) {
    TextStyle small, large, unknown;
    // The unknown style gets the same size as the small one, so in the last comparison the two
    // differ in font name alone.
    small.fontSize = unknown.fontSize = 20;
    large.fontSize = 40;
    unknown.font = "No Such Family";
    EXPECT_EQ(TextMetrics::Width("", small), 0);
    EXPECT_GT(TextMetrics::Width("ab", small), TextMetrics::Width("a", small));
    EXPECT_GT(TextMetrics::Width("hello world", small), TextMetrics::Width("hello", small));
    // Widths at two sizes need not double exactly, so a difference of 4 is allowed.
    EXPECT_NEAR(TextMetrics::Width("hello", large), 2 * TextMetrics::Width("hello", small), 4);
    EXPECT_EQ(TextMetrics::Width("hello\nhi", small), TextMetrics::Width("hello", small)) << "the widest line";
    EXPECT_GT(TextMetrics::LineHeight(large), TextMetrics::LineHeight(small));
    EXPECT_GE(TextMetrics::LineHeight(small), 20);
    EXPECT_EQ(TextMetrics::Width("hello", unknown), TextMetrics::Width("hello", small)) << "falls back to the default";
}

}  // namespace

namespace {

TEST_F(TextRenderTest, BestFitShrinksALongLineIntoItsRectangleThenCutsIt) {
    struct Case {
        std::string content;
        int floor;
        bool fits;  // whole at some size down to the floor, inside the 150-unit rectangle
    };
    const Case cases[] = {{"Hi", 16, true},
                          {"Glowing Night Sky", 10, true},
                          {"Glowing Night Sky", 22, false},
                          // A hostile title: drawn at the floor, cut, and never wider than its tile.
                          {std::string(160 * 1024, 'W'), 22, false}};
    for (const Case& c : cases) {
        Text* text = MakeText(25, 20, 150, 60, c.content, 24);
        text->wrap = false;
        text->bestFit = true;
        text->minFontSize = c.floor;
        // The width at the full size of 24, before any shrinking, which decides below whether the
        // text had to shrink.
        const int natural = static_cast<int>(TextMetrics::Width(c.content, {text->font, 24, false, false}));
        const Box box = DarkPixels(*Frame());
        // Must come before the side checks, since an empty box, with its minimum at 1 << 20 and
        // maximum at -1, would pass both of them.
        ASSERT_GT(box.count, 0) << c.content;
        // The content is cut to 20 characters in these messages because the last case is 163840
        // characters long.
        EXPECT_GE(box.minX, 25) << c.content.substr(0, 20);
        EXPECT_LT(box.maxX, 175) << c.content.substr(0, 20);
        // Only a line that is too long is drawn smaller, and one that does not fit even at the
        // floor is drawn at the floor.
        EXPECT_EQ(text->FittedFontSize(150) == 24, natural <= 150) << c.content.substr(0, 20);
        if (!c.fits) {
            EXPECT_EQ(text->FittedFontSize(150), c.floor);
        }
        DestroyImmediate(canvas);
        // The canvas takes its text with it, so the next case is measured alone. Clearing the
        // pointer makes MakeText create a new canvas and not use the destroyed one.
        canvas = nullptr;
    }
}

}  // namespace
