/*
 * Draws small test pictures with cairo, hands them to PageMaker::Make and judges the answer by the
 * returned variant and by the files left on disk. TwoRooms and CircleInSquare supply drawings
 * whose areas can be counted by hand, and RequestFor wraps a drawing in a request with a fixed
 * time and untidy tags. The images, the catalogue and the version number are then read back from
 * the output folder. The catalogue test depends on its order of calls, since later pages replace
 * or follow earlier ones.
 */
#include "tools/content/PageMaker.hpp"

#include "app/catalogue/Category.hpp"
#include "app/catalogue/Item.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "tests/tools/content/AuthoringSupport.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

namespace wobblo::content {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using testing::Drawing;
using testing::TempFolder;

constexpr std::uint32_t kColor = 0xFFFFFF;

// A frame split by an upright line from top to bottom, with a hole of `gap` pixels halfway down.
void TwoRooms(cairo_t* cr, double gap) {
    // A stroke 6 wide centred on x = 160 covers x 157 to 163. With a gap of 4 the upper half ends
    // at y = 118 and the lower starts at 122, so rows 118 to 121 are open; with a gap of 0 both
    // halves meet at 120 and the wall is whole.
    cairo_set_line_width(cr, 6);
    cairo_rectangle(cr, 40, 40, 240, 160);
    cairo_move_to(cr, 160, 40);
    cairo_line_to(cr, 160, 120 - gap / 2);
    cairo_move_to(cr, 160, 120 + gap / 2);
    cairo_line_to(cr, 160, 200);
    cairo_stroke(cr);
}

void CircleInSquare(cairo_t* cr) {
    cairo_set_line_width(cr, 5);
    cairo_rectangle(cr, 30, 30, 260, 180);
    // cairo_arc joins the current point to the start of the arc with a line. Without a new
    // sub-path that line would run from the frame's corner at (30, 30) to (220, 120) and cut
    // through the circle.
    cairo_new_sub_path(cr);
    // 6.2832 is slightly more than two pi, so the end of the ring overlaps its start and leaves no
    // slit.
    cairo_arc(cr, 160, 120, 60, 0, 6.2832);
    cairo_stroke(cr);
}

// The drawing as a JPEG of ordinary quality, as a scanner would give it.
fs::path AsJpeg(const fs::path& png) {
    auto texture = engine::ImageCodec::LoadFile(png);
    auto bytes = engine::ImageCodec::EncodeJpeg(*texture, 85);
    fs::path jpeg = fs::path(png).replace_extension(".jpg");
    testing::WriteFile(jpeg, std::string(bytes->begin(), bytes->end()));
    return jpeg;
}

PageMaker::Request RequestFor(fs::path drawing, std::string name = "Happy Robot", std::string category = "Robots") {
    PageMaker::Request request;
    request.Drawing = std::move(drawing);
    request.Name = std::move(name);
    request.Category = std::move(category);
    // Stray spaces and an empty entry exercise the clean-up: the catalogue test expects
    // robot,metal,beep from this string.
    request.Tags = " robot , metal,, beep ";
    request.Now = 1760000000;
    return request;
}

Json ReadJson(const fs::path& path) { return Json::parse(testing::ReadFile(path), nullptr, false); }

TEST(PageMaker, FindsTheAreasOfDrawingsAndClosesOnlySmallGaps) {
    struct Case {
        const char* name;
        bool transparent;
        std::function<void(cairo_t*)> draw;
        int areas;
    };
    // The outside counts as an area, so two closed rooms give 3. A doorway that stays open merges
    // the rooms and leaves 2.
    const Case cases[] = {
        {"two rooms, the dividing line whole", false, [](cairo_t* cr) { TwoRooms(cr, 0); }, 3},
        {"two rooms, a gap of four pixels in the line stays closed", false, [](cairo_t* cr) { TwoRooms(cr, 4); }, 3},
        {"two rooms, a doorway of twenty pixels joins them", false, [](cairo_t* cr) { TwoRooms(cr, 20); }, 2},
        {"a circle in a square on a transparent sheet", true, CircleInSquare, 3},
        {"a scan: the gapped rooms as a JPEG", false, [](cairo_t* cr) { TwoRooms(cr, 4); }, 3},
    };
    for (const Case& c : cases) {
        // A new folder per case, because the requests share one name and so one file name,
        // happy-robot; in a common folder later cases would replace the page of earlier ones.
        TempFolder folder;
        fs::path art = Drawing(folder / "art.png", 320, 240, c.transparent, c.draw);
        // The case's name decides whether the drawing goes through JPEG, so the word must stay in
        // the name of the scan case or it would test a PNG again.
        if (std::string(c.name).find("JPEG") != std::string::npos) art = AsJpeg(art);
        auto result = PageMaker(folder.Path()).Make(RequestFor(art));
        ASSERT_TRUE(std::holds_alternative<PageMaker::Made>(result)) << c.name << ": " << std::get<DrawingProblem>(result).Reason;
        EXPECT_EQ(std::get<PageMaker::Made>(result).Areas, c.areas) << c.name;

        // One colour per area, and the lines belong to areas too: nothing black is left.
        testing::Pixels regions = testing::ReadPixels(folder / "zp/coloring/Pages/happy-robot_region.png");
        std::set<std::uint32_t> colors;
        for (std::uint32_t p : regions.Values) colors.insert(p & kColor);
        // A colour shared by two areas would make the set too small, a stray blended colour too
        // large.
        EXPECT_EQ(static_cast<int>(colors.size()), c.areas) << c.name;
        EXPECT_FALSE(colors.contains(0)) << c.name;
    }
}

// Row 120 lies inside the gap of rows 118 to 121, so a line found there was added by the page
// maker and not drawn. The points at x = 100 and x = 220 stand for the left and right room, (10,
// 10) for the outside.
TEST(PageMaker, AGapInALineKeepsItsTwoSidesApartAndIsBridged) {
    TempFolder folder;
    auto result = PageMaker(folder.Path()).Make(RequestFor(Drawing(folder / "art.png", 320, 240, false, [](cairo_t* cr) { TwoRooms(cr, 4); })));
    ASSERT_TRUE(std::holds_alternative<PageMaker::Made>(result));
    testing::Pixels regions = testing::ReadPixels(folder / "zp/coloring/Pages/happy-robot_region.png");
    testing::Pixels outline = testing::ReadPixels(folder / "zp/coloring/Pages/happy-robot_outline.png");
    ASSERT_EQ(regions.Width, 320);
    EXPECT_NE(regions.At(100, 120) & kColor, regions.At(220, 120) & kColor);
    EXPECT_NE(regions.At(100, 120) & kColor, regions.At(10, 10) & kColor);
    // The line's two halves meet in the gap: each side's paint stops at the middle.
    EXPECT_EQ(regions.At(158, 120) & kColor, regions.At(100, 120) & kColor);
    EXPECT_EQ(regions.At(162, 120) & kColor, regions.At(220, 120) & kColor);
    std::uint32_t bridge = 0;
    for (int x = 154; x < 166; ++x) bridge = std::max(bridge, outline.At(x, 120) >> 24);
    EXPECT_EQ(bridge, 255u) << "a bridge across the gap shows in the outline too";
    EXPECT_EQ(outline.At(100, 120) >> 24, 0u);
    EXPECT_GE(outline.At(160, 60) >> 24, 230u) << "the line as drawn";
}

TEST(PageMaker, RefusesDrawingsThatCannotBeAPageAndWritesNothing) {
    struct Case {
        const char* name;
        std::function<fs::path(const TempFolder&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"a blank sheet", [](const TempFolder& f) { return Drawing(f / "art.png", 200, 150, false, [](cairo_t*) {}); }, "no lines"},
        {"a transparent sheet", [](const TempFolder& f) { return Drawing(f / "art.png", 200, 150, true, [](cairo_t*) {}); }, "no lines"},
        {"all black", [](const TempFolder& f) { return Drawing(f / "art.png", 200, 150, false, [](cairo_t* cr) { cairo_paint(cr); }); }, "all line"},
        {"not a picture", [](const TempFolder& f) { testing::WriteFile(f / "art.png", "just words\n"); return f / "art.png"; }, "not a PNG or JPEG picture"},
        {"no such file", [](const TempFolder& f) { return f / "missing.png"; }, "no such file"},
        {"one open line: nothing to colour apart",
         [](const TempFolder& f) {
             // The line ends at (40, 40) and (280, 200), well inside the 320 by 240 sheet, so the
             // paper connects around both ends and forms a single area.
             return Drawing(f / "art.png", 320, 240, false, [](cairo_t* cr) {
                 cairo_set_line_width(cr, 4);
                 cairo_move_to(cr, 40, 40);
                 cairo_line_to(cr, 280, 200);
                 cairo_stroke(cr);
             });
         },
         "a page needs at least two areas a child can colour, this drawing has 1"},
    };
    for (const Case& c : cases) {
        // The drawing lives in a folder of its own, so a file found below the output folder must
        // have been written by Make.
        TempFolder art, folder;
        fs::path drawing = c.make(art);
        auto result = PageMaker(folder.Path()).Make(RequestFor(drawing));
        ASSERT_TRUE(std::holds_alternative<DrawingProblem>(result)) << c.name;
        const std::string& reason = std::get<DrawingProblem>(result).Reason;
        EXPECT_NE(reason.find(c.says), std::string::npos) << c.name << ": " << reason;
        EXPECT_TRUE(testing::FilesBelow(folder.Path()).empty()) << c.name;
    }
    TempFolder folder;
    // A name of nothing but spaces is refused although the drawing itself would do, and the output
    // folder is not even created.
    auto nameless = RequestFor(Drawing(folder / "art.png", 320, 240, false, CircleInSquare), "  ");
    EXPECT_TRUE(std::holds_alternative<DrawingProblem>(PageMaker(folder / "content").Make(nameless)));
    EXPECT_FALSE(fs::exists(folder / "content"));
}

TEST(PageMaker, AddsThePageToTheCatalogueOfAFolder) {
    TempFolder folder;
    fs::create_directories(folder / "zp/coloring");
    fs::copy(WOBBLO_SAMPLE_CONTENT "/zp/coloring/JSONs", folder / "zp/coloring/JSONs", fs::copy_options::recursive);
    fs::path art = Drawing(folder / "art.png", 320, 240, false, CircleInSquare);
    PageMaker maker(folder.Path());
    const double version = ReadJson(folder / "zp/coloring/JSONs/Version.json")["ver"].get<double>();

    // Order matters from here: the first call adds happy-robot, the second replaces it with a
    // later time, the third opens a category, and the fourth uses AsNew to get an id of its own.
    // The checks on the last two tiles of Animals rely on it.
    auto first = maker.Make(RequestFor(art, "Happy Robot", "Animals"));
    auto newer = RequestFor(Drawing(folder / "art2.png", 320, 240, false, [](cairo_t* cr) { TwoRooms(cr, 20); }), "Happy Robot", "Animals");
    newer.Tags = "robot";
    newer.Now = 1770000000;
    auto second = maker.Make(newer);
    auto third = maker.Make(RequestFor(art, "Tin Man", "Robots"));
    auto again = RequestFor(art, "Happy Robot", "Animals");
    again.AsNew = true;
    auto fourth = maker.Make(again);
    ASSERT_TRUE(std::holds_alternative<PageMaker::Made>(first) && std::holds_alternative<PageMaker::Made>(second) &&
                std::holds_alternative<PageMaker::Made>(third) && std::holds_alternative<PageMaker::Made>(fourth));
    EXPECT_EQ(std::get<PageMaker::Made>(second).Id, "happy-robot") << "the same page drawn again replaces it";
    EXPECT_TRUE(std::get<PageMaker::Made>(second).Replaced);
    EXPECT_FALSE(std::get<PageMaker::Made>(first).Replaced);
    EXPECT_EQ(std::get<PageMaker::Made>(fourth).Id, "happy-robot-2") << "unless a new page is asked for";
    EXPECT_FALSE(std::get<PageMaker::Made>(first).NewCategory);
    EXPECT_TRUE(std::get<PageMaker::Made>(third).NewCategory);

    Json catalogue = ReadJson(folder / "zp/coloring/JSONs/ColoringBook.json");
    const Json& roots = catalogue["Collections"];
    auto animals = Category::FromJson(roots[0]);
    ASSERT_TRUE(animals.has_value());
    int tiles = 0;
    // value() falls back to an empty string for children without a UID. Each match adds 1, so a
    // second tile for the same page would give 2.
    for (const Json& child : animals->CategoryData) tiles += child.value("UID", "") == "wobblo.page.happy-robot";
    EXPECT_EQ(tiles, 1) << "one tile for one page";
    // happy-robot-2 was appended last, so the replaced page, which keeps its place, is second from
    // the end.
    auto replaced = Item::FromJson(animals->CategoryData[animals->CategoryData.size() - 2]);
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ(replaced->UID, "wobblo.page.happy-robot");
    EXPECT_EQ(replaced->Tags, "robot");
    EXPECT_EQ(replaced->UploadDate, "1760000000") << "it is not a new arrival";
    std::set<std::uint32_t> colors;
    // The first drawing, the circle, has three areas and the second, with its doorway, two; three
    // colours here would mean the old file was kept.
    for (std::uint32_t p : testing::ReadPixels(folder / "zp/coloring/Pages/happy-robot_region.png").Values) colors.insert(p & kColor);
    EXPECT_EQ(colors.size(), 2u) << "its files are the new drawing's";

    auto item = Item::FromJson(animals->CategoryData.back());
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->UID, "wobblo.page.happy-robot-2");
    EXPECT_EQ(item->Tags, "robot,metal,beep");
    EXPECT_EQ(item->UploadDate, "1760000000");
    EXPECT_EQ(item->ContentType, "ColoringBook");
    EXPECT_FALSE(item->IsFree);
    EXPECT_EQ(replaced->PositionInList + 1, item->PositionInList);
    for (const std::string& url : {item->Thumbnail, item->Data["Outline"].get<std::string>(), item->Data["Region"].get<std::string>()}) {
        ASSERT_TRUE(url.starts_with("{{origin}}/")) << url;
        // The prefix {{origin}}/ is 11 characters long, so substr(11) leaves a path relative to
        // the content folder.
        EXPECT_TRUE(fs::is_regular_file(folder / url.substr(11))) << url;
    }
    EXPECT_EQ(testing::ReadPixels(folder / item->Thumbnail.substr(11)).Width, 256);

    EXPECT_EQ(ReadJson(folder / "zp/coloring/JSONs/Version.json")["ver"].get<double>(), version + 4)
        << "each page raises the version once, a replaced one too";

    auto robots = Category::FromJson(roots.back());
    ASSERT_TRUE(robots.has_value());
    EXPECT_EQ(robots->Name, "Robots");
    EXPECT_EQ(Item::FromJson(robots->CategoryData[0])->Name, "Tin Man");
}

TEST(PageMaker, StartsTheDocumentsOfAnEmptyFolder) {
    TempFolder folder;
    fs::path art = Drawing(folder / "art.png", 320, 240, true, CircleInSquare);
    auto request = RequestFor(art);
    request.IsFree = true;
    ASSERT_TRUE(std::holds_alternative<PageMaker::Made>(PageMaker(folder / "content").Make(request)));
    Json main = ReadJson(folder / "content/zp/coloring/JSONs/MainConfig.json");
    EXPECT_EQ(main["ColoringBookData"], "{{origin}}/zp/coloring/JSONs/ColoringBook.json");
    // With no earlier version file the count starts at 1.
    EXPECT_EQ(ReadJson(folder / "content/zp/coloring/JSONs/Version.json")["ver"], 1);
    Json catalogue = ReadJson(folder / "content/zp/coloring/JSONs/ColoringBook.json");
    auto item = Item::FromJson(catalogue["Collections"][0]["CategoryData"][0]);
    ASSERT_TRUE(item.has_value());
    EXPECT_TRUE(item->IsFree);
}

TEST(PageMaker, NamesFilesAndTagsPlainly) {
    EXPECT_EQ(Slug("Happy Robot!"), "happy-robot");
    // The two bytes of Ü are dropped rather than spelled out, and leading or trailing spaces leave
    // no hyphen.
    EXPECT_EQ(Slug("  Über Katze 2 "), "ber-katze-2");
    EXPECT_EQ(Slug("!!!"), "page");
    EXPECT_EQ(NormaliseTags(" a , b,,c "), "a,b,c");
}

}  // namespace
}  // namespace wobblo::content
