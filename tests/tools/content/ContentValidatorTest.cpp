/*
 * Runs ContentValidator over whole content folders and compares the lines it reports. Clean
 * folders, the sample and one written by PageMaker, must give no line at all. For the failures,
 * each test copies the sample into a temporary folder, damages files there through the JSON
 * helpers or by drawing over a picture, and searches the joined report for the expected text. The
 * copy has to come first, since the edits read and rewrite files that must already exist.
 */
#include "tools/content/ContentValidator.hpp"

#include "tests/tools/content/AuthoringSupport.hpp"
#include "tools/content/PageMaker.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace wobblo::content {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using testing::TempFolder;

// These paths are relative to the content folder, so the same constant serves to edit a file in
// any copy of it.
constexpr const char* kCatalogue = "zp/coloring/JSONs/ColoringBook.json";
constexpr const char* kLocalization = "zp/coloring/JSONs/Localization.json";
constexpr const char* kOtherApps = "zp/coloring/JSONs/OtherApps.json";

// Gives one line per problem, each ended by a newline, and an empty text for no problems.
// Comparing with "" therefore checks for a clean report and prints the stray problems when it
// fails.
std::string Lines(const std::vector<ContentProblem>& problems) {
    std::string text;
    for (const ContentProblem& problem : problems) text += problem.Line() + "\n";
    return text;
}

// Parsing throws on text that is not JSON, so this only suits files that are still whole. Tests
// that need a broken document write its text directly with testing::WriteFile.
Json Read(const fs::path& path) { return Json::parse(testing::ReadFile(path)); }
void Write(const fs::path& path, const Json& json) { testing::WriteFile(path, json.dump(2)); }

// A copy of the sample content to break, its catalogue cut down to one category with two pages
// (fish and whale) so that each case checks few pictures.
void CopySample(const TempFolder& folder) {
    // The tests overwrite files in place, so they work on a copy and leave the sample itself
    // untouched for the other tests.
    fs::copy(WOBBLO_SAMPLE_CONTENT, folder.Path(), fs::copy_options::recursive);
    Json catalogue = Read(folder / kCatalogue);
    Json animals = catalogue["Collections"][0];
    // The right side copies category 0 into a new array before the old list is replaced, so
    // reading and assigning the same key in one statement is sound.
    animals["CategoryData"] = Json::array({animals["CategoryData"][0]});
    Write(folder / kCatalogue, Json{{"Collections", Json::array({animals})}});
}

// The callback changes the parsed document in place through its reference, and the whole file is
// then written back. The file must exist and parse, so a case cannot first spoil a document and
// then edit it this way.
void EditJson(const TempFolder& folder, const char* file, const std::function<void(Json&)>& edit) {
    Json json = Read(folder / file);
    edit(json);
    Write(folder / file, json);
}

// Walks collection 0, category 0, page 0, which is the fish page in the cut-down sample. The
// result refers into the given document, so it must not outlive it or be kept while the lists
// around it change.
Json& FirstPage(Json& catalogue) { return catalogue["Collections"][0]["CategoryData"][0]["CategoryData"][0]; }

// The empty drawing function leaves the bare sheet, so every pixel has the same colour. Used as a
// region image, it makes one region of the whole page.
void SolidPng(const fs::path& path, int width, int height) {
    testing::Drawing(path, width, height, false, [](cairo_t*) {});
}

TEST(ContentValidator, FindsNothingWrongWithTheSampleContentOrAPageMadeFromADrawing) {
    EXPECT_EQ(Lines(ContentValidator(WOBBLO_SAMPLE_CONTENT).Run()), "");

    TempFolder folder;
    // The middle wall has a gap from y = 117 to y = 121. The import must bridge these 4 pixels, or
    // the two rooms would run together into one area.
    fs::path art = testing::Drawing(folder / "art.png", 320, 240, true, [](cairo_t* cr) {
        cairo_set_line_width(cr, 5);
        cairo_rectangle(cr, 30, 30, 260, 180);
        cairo_move_to(cr, 160, 30);
        cairo_line_to(cr, 160, 117);
        cairo_move_to(cr, 160, 121);
        cairo_line_to(cr, 160, 210);
        cairo_stroke(cr);
    });
    PageMaker::Request request{art, "Two Rooms", "Shapes", true, "rooms", 1760000000};
    // The page has to be made before the validator runs, as PageMaker writes the folder that is
    // checked next. A refusal ends the test here instead of showing up as a confusing report.
    ASSERT_TRUE(std::holds_alternative<PageMaker::Made>(PageMaker(folder / "content").Make(request)));
    EXPECT_EQ(Lines(ContentValidator(folder / "content").Run()), "");
}

TEST(ContentValidator, NamesTheFileAndKeyOfEachProblem) {
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> breakIt;
        const char* line;
    };
    // Each expected text is only searched for, so it may begin in the middle of a path or stop
    // early: "one region (#" leaves the colour open. The two cases with a plain 1024x768 region
    // image cause the same damage but look for different lines, as one fault may be reported in
    // more than one way. The tag case removes one of 12 texts, hence 11 entries.
    const Case cases[] = {
        {"version 0 is never fetched", [](const TempFolder& f) { Write(f / "zp/coloring/JSONs/Version.json", Json{{"ver", 0}}); },
         "zp/coloring/JSONs/Version.json: ver: must be a number above 0"},
        {"a version file that is not JSON", [](const TempFolder& f) { testing::WriteFile(f / "zp/coloring/JSONs/Version.json", "{\"ver\": 2,"); },
         "zp/coloring/JSONs/Version.json: not JSON"},
        {"no catalogue in the main configuration",
         [](const TempFolder& f) { EditJson(f, "zp/coloring/JSONs/MainConfig.json", [](Json& j) { j.erase("ColoringBookData"); }); },
         "zp/coloring/JSONs/MainConfig.json: ColoringBookData: missing"},
        {"a thumbnail the folder does not have",
         [](const TempFolder& f) { EditJson(f, kCatalogue, [](Json& j) { j["Collections"][0]["Thumbnail"] = "{{origin}}/zp/nothing.png"; }); },
         "ColoringBook.json: Collections[0].Thumbnail: names zp/nothing.png, which the folder does not have"},
        {"an address of another kind",
         [](const TempFolder& f) { EditJson(f, kCatalogue, [](Json& j) { FirstPage(j)["Thumbnail"] = "{{origin}}/zp/coloring/Thumbnails/fish.jpeg"; }); },
         "Collections[0].CategoryData[0].CategoryData[0].Thumbnail: \"{{origin}}/zp/coloring/Thumbnails/fish.jpeg\" is fetched as Invalid"},
        {"an address leading out of the folder",
         [](const TempFolder& f) { EditJson(f, kCatalogue, [](Json& j) { FirstPage(j)["Thumbnail"] = "{{origin}}/../secret.png"; }); },
         "CategoryData[0].Thumbnail: \"{{origin}}/../secret.png\" is not an address on the content server"},
        {"a thumbnail that is not a picture",
         [](const TempFolder& f) { testing::WriteFile(f / "zp/coloring/Thumbnails/fish.png", "PNG? no"); },
         "CategoryData[0].Thumbnail: zp/coloring/Thumbnails/fish.png does not decode"},
        {"a region image of another size than its outline",
         [](const TempFolder& f) { SolidPng(f / "zp/coloring/Pages/fish_region.png", 512, 384); },
         "CategoryData[0].Data.Region: zp/coloring/Pages/fish_region.png is 512x384, its outline 1024x768"},
        {"one region over every area",
         [](const TempFolder& f) { SolidPng(f / "zp/coloring/Pages/fish_region.png", 1024, 768); },
         "CategoryData[0].Data.Region: zp/coloring/Pages/fish_region.png: one region (#"},
        {"a region so dark the program takes it for line",
         [](const TempFolder& f) {
             testing::Drawing(f / "zp/coloring/Pages/fish_region.png", 1024, 768, false, [](cairo_t* cr) {
                 // In eighths of a byte per channel, 0.1, 0.15 and 0.24 of 255 come to 25, 38 and
                 // 61, which is the #19263D the message must name.
                 cairo_set_source_rgb(cr, 0.1, 0.15, 0.24);
                 cairo_paint(cr);
             });
         },
         "fish_region.png: 1 area is so dark (#19263D) that the program takes it for line"},
        {"a region image of one area",
         [](const TempFolder& f) { SolidPng(f / "zp/coloring/Pages/fish_region.png", 1024, 768); },
         "fish_region.png: 1 area, a page needs at least two areas a child can colour"},
        {"a region too small to tap",
         [](const TempFolder& f) {
             const fs::path region = f / "zp/coloring/Pages/fish_region.png";
             // Starting from the existing region image keeps its other areas valid, so the small
             // patch is the only new fault.
             cairo_surface_t* picture = cairo_image_surface_create_from_png(region.c_str());
             cairo_t* cr = cairo_create(picture);
             cairo_set_source_rgb(cr, 0.2, 0.9, 0.5);
             // 5 by 5 is 25 pixels, below the 36 the message names. Whole-number coordinates keep
             // the edges sharp, so no blended colours appear round the patch, and its top left
             // corner is the place reported.
             cairo_rectangle(cr, 10, 12, 5, 5);
             cairo_fill(cr);
             // The context is finished before the picture is written, and the surface is released
             // only after that, since writing still needs it.
             cairo_destroy(cr);
             cairo_surface_write_to_png(picture, region.c_str());
             cairo_surface_destroy(picture);
         },
         "fish_region.png: 1 area is too small to tap (fewer than 36 pixels), at (10, 12)"},
        {"a page whose free flag is a text",
         [](const TempFolder& f) { EditJson(f, kCatalogue, [](Json& j) { FirstPage(j)["IsFree"] = "yes"; }); },
         "Collections[0].CategoryData[0].CategoryData[0]: is not a page the program reads: IsFree is a text, not a boolean"},
        {"two pages with one UID",
         [](const TempFolder& f) {
             // Index 1 exists because CopySample keeps a category of two pages. The first page
             // keeps its UID, and the later one is reported as the duplicate.
             EditJson(f, kCatalogue, [](Json& j) { j["Collections"][0]["CategoryData"][0]["CategoryData"][1]["UID"] = FirstPage(j)["UID"]; });
         },
         "CategoryData[1].UID: \"wobblo.sample.fish\" is already the UID of Collections[0].CategoryData[0].CategoryData[0]"},
        {"a tag with too few texts",
         [](const TempFolder& f) { EditJson(f, kLocalization, [](Json& j) { j["LocalizationTextBindings"]["OnDownloadData"].erase(3); }); },
         "Localization.json: LocalizationTextBindings.OnDownloadData: has 11 entries for 12 languages"},
        {"a voice-over that is not a sound",
         [](const TempFolder& f) {
             // The file exists and its address is well formed, so only a look at its bytes can
             // reveal the fault.
             testing::WriteFile(f / "zp/coloring/Audio/hello.mp3", std::string(64, 'x'));
             EditJson(f, kLocalization, [](Json& j) {
                 j["LocalizationAudioBindings"]["Hello"] = Json::array({"{{origin}}/zp/coloring/Audio/hello.mp3", "{{origin}}/zp/coloring/Audio/hello.mp3",
                                                                        "{{origin}}/zp/coloring/Audio/hello.mp3", "{{origin}}/zp/coloring/Audio/hello.mp3"});
             });
         },
         "LocalizationAudioBindings.Hello[0]: zp/coloring/Audio/hello.mp3: not an MP3 frame header"},
        {"an other app without a store page",
         [](const TempFolder& f) { EditJson(f, kOtherApps, [](Json& j) { j["Collections"][1]["Data"].erase("GooglePlayLink"); }); },
         "OtherApps.json: Collections[1].Data.GooglePlayLink: missing: a tap on the app would do nothing"},
        {"an other app whose store page is a script",
         [](const TempFolder& f) {
             // The address carries an id parameter, so a check for that parameter alone would let
             // it through.
             EditJson(f, kOtherApps, [](Json& j) { j["Collections"][0]["Data"]["GooglePlayLink"] = "javascript:alert(1)?id=x"; });
         },
         "Collections[0].Data.GooglePlayLink: \"javascript:alert(1)?id=x\" is not a store page the program opens"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case keeps the damage of one from showing up in the report of
        // the next.
        TempFolder folder;
        CopySample(folder);
        c.breakIt(folder);
        std::string lines = Lines(ContentValidator(folder.Path()).Run());
        EXPECT_NE(lines.find(c.line), std::string::npos) << c.name << ":\n" << lines;
    }
}

// Breaks several documents at once and expects a line for each, so that one unreadable file does
// not hide the faults of the others.
TEST(ContentValidator, ReadsOnThroughBrokenDocumentsAndReportsEachOne) {
    TempFolder folder;
    CopySample(folder);
    testing::WriteFile(folder / "zp/coloring/JSONs/Version.json", "");
    // Five entries of different wrong kinds, at indices 0 to 4. The last is an object with a wrong
    // name and thumbnail but neither page data nor a category list, and it still gets a single
    // line.
    Write(folder / kCatalogue, Json{{"Collections", Json::array({"a string", 7, Json::object(), Json::array(),
                                                                  Json{{"Name", 3}, {"Thumbnail", "x"}}})}});
    Write(folder / kLocalization, Json{{"Languages", "English"}, {"LocalizationTextBindings", Json::array()}});
    // This file is not one of those the sample names above, which shows that other JSON files in
    // the folder are parsed too.
    testing::WriteFile(folder / "zp/coloring/JSONs/Stray.json", "[1, 2");
    std::vector<ContentProblem> problems = ContentValidator(folder.Path()).Run();
    std::string lines = Lines(problems);
    for (const char* expected : {"Version.json: not JSON", "Collections[0]: is a text, which the program skips",
                                 "Collections[1]: is a number", "Collections[2]: is an empty object", "Collections[3]: is an array",
                                 "Collections[4]: is neither a page nor a category", "Localization.json: Languages: must be a list",
                                 "Localization.json: LocalizationTextBindings: is an array", "Stray.json: not JSON"}) {
        EXPECT_NE(lines.find(expected), std::string::npos) << expected << "\n" << lines;
    }
    // One for Version.json, five for the entries, two for Localization.json and one for
    // Stray.json. An exact count also catches follow-on complaints about things that are missing
    // only because their document is broken.
    EXPECT_EQ(problems.size(), 9u) << lines;

    EXPECT_NE(Lines(ContentValidator(folder / "nowhere").Run()).find("is not a folder"), std::string::npos);

    // Catalogues nested deeper than any book: one line each, no stack overflow.
    auto nested = [](int levels) {
        // Each level opens a list and an object, so nested(20) is 1 + 2 * 20 + 1 = 42 brackets
        // deep: under the limit of 64 levels, yet with more than 16 categories inside one another.
        // That lets the two limits be tested apart.
        std::string text = "{\"Collections\":";
        for (int level = 0; level < levels; ++level) text += "[{\"Name\":\"Deeper\",\"Thumbnail\":\"x\",\"CategoryData\":";
        text += "[]";
        for (int level = 0; level < levels; ++level) text += "}]";
        return text + "}";
    };
    // Twenty levels of categories stay within the program's nesting limit, and are still too many.
    testing::WriteFile(folder / kCatalogue, nested(20));
    EXPECT_NE(Lines(ContentValidator(folder.Path()).Run()).find("categories nested more than 16 deep"), std::string::npos);
    // Far beyond 64 levels, so the document must be turned down for its depth before anything
    // walks through its categories.
    testing::WriteFile(folder / kCatalogue, nested(100000));
    EXPECT_NE(Lines(ContentValidator(folder.Path()).Run()).find("ColoringBook.json: nested deeper than 64 levels"), std::string::npos);
}

}  // namespace
}  // namespace wobblo::content
