/*
 * Draws small pictures with cairo, imports them, and checks how the paper is cut into areas and
 * what the outline keeps. Most tests compare area labels at chosen points: equal labels mean one
 * colourable area, different labels mean that a line divides them. Others read the outline's alpha
 * to see that gaps are inked shut and details stay open. Refusals are checked by their reason, and
 * some drawings go on through PageMaker and ContentValidator, so that the import, the written page
 * and the check must agree.
 */
#include "tools/content/DrawingImport.hpp"

#include "tests/tools/content/AuthoringSupport.hpp"
#include "tools/content/ContentValidator.hpp"
#include "tools/content/PageMaker.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace wobblo::content {
namespace {

namespace fs = std::filesystem;
using testing::Drawing;
using testing::TempFolder;

// The drawing cut into areas, or a failed test naming why it was refused.
ImportedDrawing Import(const fs::path& art, const std::string& what) {
    auto result = ImportDrawing(art);
    // The failure is recorded without ending the test, because a fatal assertion can only be used
    // in a function returning void. The caller gets an empty drawing, with no outline, and must
    // check for that before it reads pixels.
    if (auto* problem = std::get_if<DrawingProblem>(&result)) {
        ADD_FAILURE() << what << ": refused: " << problem->Reason;
        return {};
    }
    return std::move(std::get<ImportedDrawing>(result));
}

// Reads the top byte of a 32-bit pixel. The stride counts bytes, so the row is found on the byte
// pointer before the cast to pixels. The drawing must have an outline, and x and y must lie inside
// it, as neither is checked.
std::uint8_t OutlineAlpha(const ImportedDrawing& drawing, int x, int y) {
    cairo_surface_t* outline = drawing.Outline.get();
    const unsigned char* data = cairo_image_surface_get_data(outline);
    const int stride = cairo_image_surface_get_stride(outline);
    return static_cast<std::uint8_t>(reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride)[x] >> 24);
}

// The sum of the darkness of the drawing and of its page's outline.
double InkOf(const AlphaMask& coverage) {
    // A half-covered pixel counts half, so soft line edges add their true share and a line
    // thickened by the import shows up as a larger sum.
    double ink = 0;
    for (std::uint8_t a : coverage.Alpha) ink += a;
    return ink;
}

// A ring of the given line width with a gap of `gap` pixels at its top, measured along the line's middle.
void Ring(cairo_t* cr, double width, double gap) {
    // A gap seen as a chord spans 2 * radius * sin(half), so half = asin(gap / 2 / radius); a gap
    // of 6 gives asin(3 / 70), about 0.043 radians on each side. With y pointing down, -M_PI / 2
    // is the top, and the arc runs clockwise from just after it round to just before it.
    const double radius = 70, half = std::asin(gap / 2 / radius);
    cairo_set_line_width(cr, width);
    // Butt caps end the line exactly at the arc's ends. Round or square caps would reach into the
    // gap and narrow it by a line width.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_arc(cr, 160, 120, radius, -M_PI / 2 + half, 1.5 * M_PI - half);
    cairo_stroke(cr);
}

TEST(DrawingImport, ClosesGapsOfUpToSixPixelsWhateverTheLineWidth) {
    for (double width : {1.0, 2.0, 5.0}) {
        for (double gap : {2.0, 3.0, 4.0, 5.0, 6.0}) {
            TempFolder folder;
            const std::string what = std::to_string(width) + " px ring, " + std::to_string(gap) + " px gap";
            ImportedDrawing drawing = Import(Drawing(folder / "ring.png", 320, 240, false, [&](cairo_t* cr) { Ring(cr, width, gap); }), what);
            EXPECT_EQ(drawing.Labels.Count, 2) << what;
            // After a refusal or a wrong count the labels and the outline may be empty, so the
            // pixel checks are skipped and the next ring is tried.
            if (drawing.Labels.Count != 2) continue;
            EXPECT_NE(drawing.Labels.At(160, 120), drawing.Labels.At(5, 5)) << what;
            std::uint8_t bridge = 0;
            // The ring's top lies at y = 120 - 70 = 50, so rows 40 to 59 in the middle column
            // cross the gap whatever the line width. One fully opaque pixel there proves that the
            // bridge was inked.
            for (int y = 40; y < 60; ++y) bridge = std::max(bridge, OutlineAlpha(drawing, 160, y));
            EXPECT_EQ(bridge, 255) << what << ": a bridge across the gap shows where paint stops";
        }
    }
    // A doorway wider than a ball of six pixels joins the inside to the outside: nothing left to colour apart.
    TempFolder folder;
    auto wide = ImportDrawing(Drawing(folder / "ring.png", 320, 240, false, [](cairo_t* cr) { Ring(cr, 1, 12); }));
    ASSERT_TRUE(std::holds_alternative<DrawingProblem>(wide));
    EXPECT_NE(std::get<DrawingProblem>(wide).Reason.find("at least two areas"), std::string::npos) << std::get<DrawingProblem>(wide).Reason;
}

TEST(DrawingImport, AThinLineAcrossASceneSeparatesItsTwoSides) {
    TempFolder folder;
    // A horizon of less than a pixel, gently rising, from edge to edge: the sky above, fields below.
    fs::path art = Drawing(folder / "farm.png", 480, 320, false, [](cairo_t* cr) {
        cairo_set_line_width(cr, 0.8);
        // Both ends lie two pixels beyond the sheet, so the line surely reaches the edges and
        // leaves no way round it.
        cairo_move_to(cr, -2, 190);
        cairo_curve_to(cr, 150, 170, 330, 205, 482, 160);
        cairo_stroke(cr);
        cairo_arc(cr, 400, 60, 25, 0, 2 * M_PI);
        cairo_stroke(cr);
    });
    ImportedDrawing drawing = Import(art, "farm");
    // The sky, the ground and the sun's disc.
    EXPECT_EQ(drawing.Labels.Count, 3);
    EXPECT_NE(drawing.Labels.At(20, 20), drawing.Labels.At(20, 300)) << "the sky is not the ground";
    EXPECT_NE(drawing.Labels.At(20, 20), drawing.Labels.At(400, 60)) << "the sun is not the sky";
    // Points at the far left and right share a label, so the line divides above from below without
    // breaking either side into pieces.
    EXPECT_EQ(drawing.Labels.At(20, 20), drawing.Labels.At(460, 20));
    EXPECT_EQ(drawing.Labels.At(20, 300), drawing.Labels.At(460, 300));
}

TEST(DrawingImport, KeepsSmallDetailsWithTheirOwnInk) {
    TempFolder folder;
    // A doormat of stripes three pixels apart and a face with small eyes, in thin lines.
    fs::path art = Drawing(folder / "details.png", 400, 300, false, [](cairo_t* cr) {
        cairo_set_line_width(cr, 1.5);
        cairo_rectangle(cr, 40.5, 200.5, 120, 40);
        for (double x = 44.5; x < 160; x += 4) {
            cairo_move_to(cr, x, 200.5);
            cairo_line_to(cr, x, 240.5);
        }
        // Without a new sub-path, cairo would join the end of the last stripe to the start of the
        // circle with a straight line. The same holds before each eye.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 280, 120, 70, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 255, 100, 5, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 305, 100, 5, 0, 2 * M_PI);
        cairo_move_to(cr, 245, 150);
        cairo_curve_to(cr, 265, 170, 295, 170, 315, 150);
        cairo_stroke(cr);
    });
    ImportedDrawing drawing = Import(art, "details");
    // Import returns an empty drawing after a refusal, and the reads below need an outline.
    ASSERT_TRUE(drawing.Outline);

    SurfacePtr sheet{cairo_image_surface_create_from_png(art.c_str()), cairo_surface_destroy};
    AlphaMask drawn = DarknessOf(sheet.get());
    // The sheet is opaque, so its paper is taken off in place first. Only the ink is then left to
    // compare with the outline.
    SubtractPaper(drawn);
    AlphaMask outline = DarknessOf(drawing.Outline.get());
    EXPECT_LT(InkOf(outline), InkOf(drawn) * 1.02) << "the outline is the drawing's own lines, not more";
    EXPECT_LT(OutlineAlpha(drawing, 255, 100), 64) << "the eye stays open";
    EXPECT_LT(OutlineAlpha(drawing, 305, 100), 64) << "the eye stays open";
    // The stripes stand at 44.5 to 156.5, 29 in all, and these 28 probes keep their step of 4, one
    // for each space between two stripes.
    for (int x = 47; x < 156; x += 4) EXPECT_LT(OutlineAlpha(drawing, x, 220), 64) << "between the stripes at " << x;
    EXPECT_NE(drawing.Labels.At(255, 100), drawing.Labels.At(280, 60)) << "an eye is not the face";
}

TEST(DrawingImport, ThePaperBeyondTheEdgeIsOpen) {
    TempFolder folder;
    // A flower whose top petal comes within two pixels of the top edge, its stem down to the bottom
    // edge through the ground, a line from edge to edge.
    fs::path art = Drawing(folder / "flower.png", 320, 240, false, [](cairo_t* cr) {
        cairo_set_line_width(cr, 3);
        // The circle's top is at 63.5 - 60 = 3.5, and half the line width of 3 brings the ink up
        // to y = 2. Rows 0 and 1 stay clear.
        cairo_arc(cr, 160, 63.5, 60, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_move_to(cr, 160, 125);
        cairo_line_to(cr, 160, 240);
        cairo_move_to(cr, 0, 200);
        cairo_line_to(cr, 320, 200);
        cairo_stroke(cr);
    });
    ImportedDrawing drawing = Import(art, "flower");
    // The flower and its stem cut the sheet from near the top to the bottom, so the sky holds
    // together only through the two clear rows above the petal. If the sheet's edge counted as a
    // line, that passage would be closed and the sky would split, giving 5 areas.
    EXPECT_EQ(drawing.Labels.Count, 4) << "the sky, the flower and the ground on either side of the stem";
    EXPECT_EQ(drawing.Labels.At(10, 10), drawing.Labels.At(310, 10)) << "the paper above the petal joins both sides";
    EXPECT_EQ(drawing.Labels.At(160, 0), drawing.Labels.At(10, 10));
    EXPECT_NE(drawing.Labels.At(10, 230), drawing.Labels.At(310, 230)) << "a line that runs into the edge still divides";
    EXPECT_NE(drawing.Labels.At(10, 230), drawing.Labels.At(10, 10));
    for (int x = 100; x < 220; ++x) EXPECT_LT(OutlineAlpha(drawing, x, 0), 128) << "no band along the edge at " << x;
}

TEST(DrawingImport, FindsLightThinLinesFromTheDrawingsOwnDarkness) {
    TempFolder folder;
    // A car in thin light grey, 800 pixels wide: body, window and two wheels with hubs.
    fs::path art = Drawing(folder / "car.png", 800, 500, false, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.68, 0.68, 0.7);
        cairo_set_line_width(cr, 1.2);
        cairo_rectangle(cr, 100, 150, 600, 200);
        cairo_rectangle(cr, 200, 180, 200, 80);
        for (double x : {250.0, 550.0}) {
            // Starts each circle afresh, as everything here is stroked in one go and the shapes
            // would otherwise be linked by stray lines.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, 420, 50, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, 420, 15, 0, 2 * M_PI);
        }
        cairo_stroke(cr);
    });
    TempFolder content;
    auto made = PageMaker(content.Path()).Make({art, "Car", "Cars", true, "car", 1760000000});
    // The message is evaluated only when the check fails, that is, when the result does hold a
    // DrawingProblem; std::get would throw otherwise.
    ASSERT_TRUE(std::holds_alternative<PageMaker::Made>(made)) << std::get<DrawingProblem>(made).Reason;
    // The paper, the body, the window, two tyres and two hubs. The wheels begin at y = 370, below
    // the body's edge at 350, so they cut nothing off it.
    EXPECT_EQ(std::get<PageMaker::Made>(made).Areas, 7);
    std::string problems;
    for (const ContentProblem& problem : ContentValidator(content.Path()).Run()) problems += problem.Line() + "\n";
    EXPECT_EQ(problems, "") << "the program reads the light lines as line too";
}

// A photograph stand-in: a sky fading into a meadow with blurred blobs, as a camera sees it.
void PhotoLike(cairo_t* cr) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 240);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.35, 0.55, 0.85);
    // The colours change between 0.6 and 0.61 of 240 rows, about 2.4 pixels, which gives a fairly
    // sharp horizon but no drawn line.
    cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.7, 0.8, 0.9);
    cairo_pattern_add_color_stop_rgb(sky, 0.61, 0.3, 0.55, 0.2);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.2, 0.35, 0.1);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    // The context holds its own reference to the pattern it paints with, so this one can be
    // dropped at once.
    cairo_pattern_destroy(sky);
    for (int i = 0; i < 6; ++i) {
        // The centres are 45 apart and the radius is 30, so neighbouring blobs overlap while each
        // fades out to full transparency.
        cairo_pattern_t* blob = cairo_pattern_create_radial(50 + i * 45, 170, 2, 50 + i * 45, 170, 30);
        cairo_pattern_add_color_stop_rgba(blob, 0, 0.8, 0.2 + i * 0.1, 0.3, 1);
        cairo_pattern_add_color_stop_rgba(blob, 1, 0.8, 0.2 + i * 0.1, 0.3, 0);
        cairo_set_source(cr, blob);
        cairo_paint(cr);
        cairo_pattern_destroy(blob);
    }
}

void Noise(cairo_t* cr) {
    cairo_surface_t* target = cairo_get_target(cr);
    // Pixels are written behind cairo's back: pending drawing must be flushed before that, and the
    // surface marked dirty afterwards, or cairo may work on with stale contents.
    cairo_surface_flush(target);
    // The standard fixes this generator's sequence, so seed 7 gives the same picture on every
    // platform.
    std::mt19937 random(7);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    for (int y = 0; y < cairo_image_surface_get_height(target); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < cairo_image_surface_get_width(target); ++x) {
            const std::uint32_t grey = random() % 256;
            row[x] = 0xFF000000u | grey << 16 | grey << 8 | grey;
        }
    }
    cairo_surface_mark_dirty(target);
}

// The photograph cut out in a corner of a transparent sheet, which is mostly empty.
void PhotoCutOut(cairo_t* cr) {
    // The clip leaves 120 by 90 pixels, 14 percent of a 320 by 240 sheet. Judged over the whole
    // sheet, the picture could pass for sparse ink on paper, so the refusal must not rest on the
    // share of covered pixels alone.
    cairo_rectangle(cr, 200, 150, 120, 90);
    cairo_clip(cr);
    PhotoLike(cr);
}

TEST(DrawingImport, RefusesWhatIsNotLineArt) {
    struct Case {
        const char* name;
        bool transparent;
        void (*draw)(cairo_t*);
    };
    const Case cases[] = {{"a photograph", false, PhotoLike}, {"noise", false, Noise}, {"a photograph cut out on transparent paper", true, PhotoCutOut}};
    for (const auto& [name, transparent, draw] : cases) {
        TempFolder folder;
        auto result = ImportDrawing(Drawing(folder / "picture.png", 320, 240, transparent, draw));
        ASSERT_TRUE(std::holds_alternative<DrawingProblem>(result)) << name;
        // Any other reason would fail too: these pictures must be turned down for what they are,
        // not for having too few areas.
        EXPECT_NE(std::get<DrawingProblem>(result).Reason.find("not line art"), std::string::npos) << name << ": " << std::get<DrawingProblem>(result).Reason;
    }
}

TEST(DrawingImport, MergesAreasTooSmallToTapIntoTheirLongestNeighbour) {
    TempFolder folder;
    // On a page of 1600 by 1200 a fingertip covers more than a room of 9 by 9 pixels, even zoomed in.
    // The small room sits in the tall room, against its long side.
    fs::path art = Drawing(folder / "rooms.png", 1600, 1200, false, [](cairo_t* cr) {
        cairo_set_line_width(cr, 4);
        cairo_rectangle(cr, 100, 100, 1400, 1000);
        cairo_move_to(cr, 800, 100);
        cairo_line_to(cr, 800, 1100);
        // The line is 4 wide, so the room inside spans 804 to 813 and 592 to 601, 9 by 9 pixels.
        // Its left line overlaps the middle wall, so it borders the left room on one side and the
        // right room on the other three.
        cairo_rectangle(cr, 802, 590, 13, 13);
        cairo_stroke(cr);
    });
    ImportedDrawing drawing = Import(art, "rooms");
    // The margin outside, the left room and the right room; the small room no longer counts on its
    // own.
    EXPECT_EQ(drawing.Labels.Count, 3);
    // Ends the test when nothing was merged, since the next lines index the first entry.
    ASSERT_EQ(drawing.Merged.size(), 1u);
    EXPECT_NEAR(drawing.Merged[0].X, 808, 2);
    EXPECT_NEAR(drawing.Merged[0].Y, 596, 2);
    EXPECT_EQ(drawing.Labels.At(808, 596), drawing.Labels.At(1200, 600)) << "a tap beside it colours it too";
    EXPECT_GT(OutlineAlpha(drawing, 815, 596), 128) << "its lines stay";
    EXPECT_LT(OutlineAlpha(drawing, 808, 596), 64) << "and it is not inked in";
    TempFolder content;
    ASSERT_TRUE(std::holds_alternative<PageMaker::Made>(PageMaker(content.Path()).Make({art, "Rooms", "Shapes", true, "", 1760000000})));
    std::string problems;
    for (const ContentProblem& problem : ContentValidator(content.Path()).Run()) problems += problem.Line() + "\n";
    EXPECT_EQ(problems, "") << "a detail too small to tap may share its neighbour's region";

    // With nothing else to colour, the drawing is refused, saying where the small areas are.
    TempFolder other;
    // Two separate small rooms, with nothing but the paper round them. The paper is the single
    // area the reason counts.
    fs::path lone = Drawing(other / "lone.png", 1600, 1200, false, [](cairo_t* cr) {
        cairo_set_line_width(cr, 4);
        cairo_rectangle(cr, 790, 590, 13, 13);
        cairo_rectangle(cr, 190, 90, 13, 13);
        cairo_stroke(cr);
    });
    PageMaker::Request request{lone, "Lone", "Shapes", false, "", 1760000000};
    request.Explain = other / "explained.png";
    auto refused = PageMaker(other / "content").Make(request);
    ASSERT_TRUE(std::holds_alternative<DrawingProblem>(refused));
    const std::string& reason = std::get<DrawingProblem>(refused).Reason;
    // The room near x = 196 is drawn second but lies higher on the page and is listed first. Only
    // the leading digits are matched, so the reported point may shift by a few pixels.
    EXPECT_NE(reason.find("this drawing has 1; 2 too small to tap at (19"), std::string::npos) << reason;
    EXPECT_NE(reason.find("), (79"), std::string::npos) << reason;
    // A refused drawing must leave no content folder behind, not even an empty one, while the
    // explaining picture is still written.
    EXPECT_FALSE(fs::exists(other / "content"));
    testing::Pixels explained = testing::ReadPixels(other / "explained.png");
    ASSERT_EQ(explained.Width, 1600);
    bool red = false;
    // Looks up the column through the right-hand room, just above its top line. White paper fails
    // on its high blue and black ink on its low red, so only a reddish mark passes.
    for (int y = 560; y < 590; ++y) {
        const std::uint32_t p = explained.At(796, y);
        red = red || (((p >> 16) & 0xFF) > 0xC0 && (p & 0xFF) < 0x60);
    }
    EXPECT_TRUE(red) << "a red circle round the place";
}

}  // namespace
}  // namespace wobblo::content
