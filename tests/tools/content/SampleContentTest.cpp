/*
 * Checks a content sample generated beforehand: its JSON documents, its PNG images and the
 * addresses that tie them together. The fixture stops a test when that sample is absent and gives
 * the tests paths into it; Collect flattens the nested catalogue into a Walk, and ReadPng turns an
 * image into plain pixels. Pages are compared with their descriptions in SampleBook, whose kind
 * decides which images must exist. One test starts a local server to follow the links, and the
 * last generates a second copy and compares the bytes.
 */
#include "engine/net/StaticFileServer.hpp"
#include "tools/content/ContentGenerator.hpp"
#include "tools/content/SampleBook.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace wobblo::content {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The time the generated sample counts its upload dates back from.
constexpr std::int64_t kNow = WOBBLO_GENERATED_SAMPLE_NOW;
constexpr const char* kToken = "{{origin}}";

struct Picture {
    int Width = 0;
    int Height = 0;
    bool HasAlpha = false;
    // Unpremultiplied is not needed here: the checks only look at alpha and at opaque colours.
    std::vector<std::uint32_t> Pixels;

    // Pixels lie row by row from the top left, and there is no bounds check, so callers must stay
    // within Width and Height.
    std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
    // cairo's RGB24 format leaves the top byte undefined, so a picture without alpha reports 255
    // instead of reading it.
    std::uint8_t Alpha(int x, int y) const { return HasAlpha ? At(x, y) >> 24 : 255; }
    std::uint32_t Color(int x, int y) const { return At(x, y) & 0xFFFFFF; }
};

// A file that cannot be read gives an empty picture of 0 by 0 instead of an error, so the size has
// to be checked before a pixel is looked up.
Picture ReadPng(const fs::path& path) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    Picture picture;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        picture.Width = cairo_image_surface_get_width(surface);
        picture.Height = cairo_image_surface_get_height(surface);
        picture.HasAlpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        // Rows are copied one at a time because cairo may pad them: the stride in bytes can exceed
        // four times the width.
        for (int y = 0; y < picture.Height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
            picture.Pixels.insert(picture.Pixels.end(), row, row + picture.Width);
        }
    }
    cairo_surface_destroy(surface);
    return picture;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path MakeFolder() {
    std::string pattern = (fs::temp_directory_path() / "wobblo-content-XXXXXX").string();
    // mkdtemp replaces the six X in place and creates the folder, so it needs a writable string.
    // On failure the returned path is empty.
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

struct Walk {
    std::vector<json> Items;
    int Categories = 0;
    int SubCategories = 0;
    std::vector<std::string> Urls;
};

// Walks the tree depth first. A node with Data is an item and ends the branch; without it the node
// is a category, counted as a sub-category below the top level. The addresses of items and
// categories alike go into Urls.
void Collect(const json& nodes, int depth, Walk& walk) {
    for (const json& node : nodes) {
        if (node.contains("Data")) {
            walk.Items.push_back(node);
            walk.Urls.push_back(node["Thumbnail"]);
            for (const auto& [key, url] : node["Data"].items()) walk.Urls.push_back(url);
            continue;
        }
        (depth == 0 ? walk.Categories : walk.SubCategories) += 1;
        walk.Urls.push_back(node["Thumbnail"]);
        Collect(node["CategoryData"], depth + 1, walk);
    }
}

// The sample is generated once per run, by the CTest entry
// "wobblo-content.GeneratesTheSampleForTheTestsThatReadIt" that these tests require.
class SampleContent : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests of this
        // fixture do not go on to read missing files.
        ASSERT_TRUE(fs::exists(Folder() / ContentPaths::Catalogue))
            << "no generated sample in " << Folder() << ": run these tests through ctest, which generates it first";
    }

    static fs::path Folder() { return WOBBLO_GENERATED_SAMPLE; }
    static json Document(const char* path) { return json::parse(ReadText(Folder() / path)); }
    // Page("lion-mask", "outline") ends in lion-mask_outline.png.
    static fs::path Page(const std::string& id, const char* image) {
        return Folder() / ContentPaths::Pages / (id + "_" + image + ".png");
    }
};

TEST_F(SampleContent, CatalogueOffersAWholeBookForAChild) {
    Walk walk;
    Collect(Document(ContentPaths::Catalogue).at("Collections"), 0, walk);
    EXPECT_GE(walk.Items.size(), 12u);
    EXPECT_GE(walk.Categories, 3);
    EXPECT_GE(walk.SubCategories, 1);

    std::set<std::string> uids;
    std::map<std::string, int> counts;
    for (const json& item : walk.Items) {
        std::string name = item.at("Name");
        uids.insert(item.at("UID").get<std::string>());
        std::string tags = item.at("Tags");
        EXPECT_FALSE(tags.empty()) << name;
        EXPECT_EQ(tags.find(' '), std::string::npos) << name << ": search splits at commas only";
        EXPECT_GT(item.at("PositionInList").get<int>(), 0) << name;
        // An item counts as new up to and including 7 days, 604800 seconds, before kNow; a
        // negative age would be a date in the future.
        std::int64_t age = kNow - std::stoll(item.at("UploadDate").get<std::string>());
        EXPECT_GE(age, 0) << name;
        counts[age <= 7 * 86400 ? "new" : "older"] += 1;
        counts[item.at("IsFree").get<bool>() ? "free" : "paid"] += 1;
        const json& data = item.at("Data");
        // Region and outline together count as both, a region alone as neon, and anything else
        // falls to selfie.
        counts[data.contains("Outline") && data.contains("Region") ? "both" : data.contains("Region") ? "neon" : "selfie"] += 1;
    }
    EXPECT_EQ(uids.size(), walk.Items.size());
    // operator[] creates a missing count as 0, so an absent kind fails the comparison instead of
    // throwing.
    for (const char* kind : {"new", "older", "free", "paid", "both", "neon", "selfie"}) EXPECT_GT(counts[kind], 0) << kind;
}

TEST_F(SampleContent, EveryAddressResolvesThroughTheServer) {
    engine::StaticFileServer server(Folder());
    ASSERT_TRUE(server.Start());
    httplib::Client client("127.0.0.1", server.Port());
    std::string origin = server.Origin();

    auto version = client.Get(std::string("/") + ContentPaths::VersionFile);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->status, 200);
    // Read through the server rather than from disk, because the addresses in the served text must
    // already carry the server's origin in place of {{origin}}.
    auto mainConfig = client.Get(std::string("/") + ContentPaths::MainConfig);
    ASSERT_TRUE(mainConfig);
    json config = json::parse(mainConfig->body);
    ASSERT_TRUE(config.contains("ColoringBookData"));
    ASSERT_TRUE(config.contains("LocalizationData"));

    // Leaves the path with its leading slash, the form the client takes. The checks are EXPECT
    // because ASSERT returns without a value and cannot be used in a lambda that returns one.
    auto pathOf = [&](const std::string& url) {
        EXPECT_TRUE(url.starts_with(origin + "/")) << url;
        EXPECT_EQ(url.find(kToken), std::string::npos) << url;
        return url.substr(origin.size());
    };
    for (const auto& [name, url] : config.items()) {
        auto document = client.Get(pathOf(url));
        ASSERT_TRUE(document) << name;
        EXPECT_EQ(document->status, 200) << name;
        EXPECT_TRUE(url.get<std::string>().ends_with(".json")) << name;
    }

    Walk walk;
    Collect(json::parse(client.Get(pathOf(config["ColoringBookData"]))->body).at("Collections"), 0, walk);
    ASSERT_FALSE(walk.Urls.empty());
    for (const std::string& url : walk.Urls) {
        // HEAD is enough for status and type, and spares the transfer of the picture.
        auto picture = client.Head(pathOf(url));
        ASSERT_TRUE(picture) << url;
        EXPECT_EQ(picture->status, 200) << url;
        EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png") << url;
    }
}

TEST_F(SampleContent, LocalizationHasATextInEveryLanguageForEveryTag) {
    json table = Document(ContentPaths::Localization);
    const json& languages = table.at("Languages");
    ASSERT_GE(languages.size(), 3u);
    EXPECT_EQ(languages[0], "English");
    const json& texts = table.at("LocalizationTextBindings");
    for (const char* tag : {"OnDownloadData", "OnDownloadDataFailure", "OnDownloadInterrupt", "OnClickResetButton",
                            "HoldButton", "OnDoULike", "OnEraseContent", "OnNotWorking", "OnFinishFeedback"}) {
        EXPECT_TRUE(texts.contains(tag)) << tag;
    }
    for (const auto& [tag, perLanguage] : texts.items()) {
        // Texts are matched to languages by position, so a list of another length would leave a
        // language without its text or hold one that belongs to none.
        ASSERT_EQ(perLanguage.size(), languages.size()) << tag;
        for (const json& text : perLanguage) EXPECT_FALSE(text.get<std::string>().empty()) << tag;
    }
    for (const json& text : texts.at("HoldButton")) EXPECT_NE(text.get<std::string>().find("XX"), std::string::npos);
    EXPECT_TRUE(table.at("LocalizationAudioBindings").is_object());
}

TEST_F(SampleContent, VersionFileCarriesTheVersionAndADigest) {
    json version = Document(ContentPaths::VersionFile);
    EXPECT_TRUE(version.at("ver").is_number());
    EXPECT_EQ(version.at("md5").get<std::string>().size(), 32u);
}

TEST_F(SampleContent, RegionImagesMapEveryDrawnAreaAndLineUpWithTheOutline) {
    for (const SamplePage& page : SampleBook::Pages()) {
        SCOPED_TRACE(page.Id);
        if (page.Kind == PageKind::Selfie) {
            EXPECT_FALSE(fs::exists(Page(page.Id, "region")));
            continue;
        }
        Picture region = ReadPng(Page(page.Id, "region"));
        ASSERT_EQ(region.Width, page.Width);
        ASSERT_EQ(region.Height, page.Height);
        EXPECT_FALSE(region.HasAlpha);

        std::set<std::uint32_t> colors;
        bool separated = true;
        for (int y = 0; y < region.Height; ++y) {
            for (int x = 0; x < region.Width; ++x) {
                std::uint32_t here = region.Color(x, y);
                if (here == 0) continue;
                colors.insert(here);
                // Looking right and down is enough: the left and upper neighbours were compared
                // when they were visited themselves.
                for (auto [nx, ny] : {std::pair{x + 1, y}, {x, y + 1}}) {
                    if (nx >= region.Width || ny >= region.Height) continue;
                    std::uint32_t next = region.Color(nx, ny);
                    if (next != 0 && next != here) separated = false;
                }
            }
        }
        EXPECT_GE(static_cast<int>(colors.size()), page.MinAreas);
        EXPECT_TRUE(separated) << "two areas meet without a line between them";

        if (page.Kind == PageKind::Neon) {
            EXPECT_FALSE(fs::exists(Page(page.Id, "outline")));
            continue;
        }
        Picture outline = ReadPng(Page(page.Id, "outline"));
        ASSERT_EQ(outline.Width, region.Width);
        ASSERT_EQ(outline.Height, region.Height);
        ASSERT_TRUE(outline.HasAlpha);
        // The two images must agree pixel by pixel: black in the region exactly where the outline
        // has alpha 255. A rim pixel with alpha 180, for example, must belong to an area, or it
        // counts as uncovered.
        int uncovered = 0, hidden = 0;
        for (int y = 0; y < region.Height; ++y) {
            for (int x = 0; x < region.Width; ++x) {
                bool line = region.Color(x, y) == 0;
                if (line && outline.Alpha(x, y) != 255) ++uncovered;
                if (!line && outline.Alpha(x, y) == 255) ++hidden;
            }
        }
        EXPECT_EQ(uncovered, 0) << "the outline leaves line pixels of the region image open";
        EXPECT_EQ(hidden, 0) << "an area reaches under the opaque line";
        EXPECT_EQ(outline.Alpha(0, 0), 0) << "the sheet is transparent around the drawing";
    }
}

TEST_F(SampleContent, SelfieOutlineLeavesTheFaceOpen) {
    const SamplePage* lion = SampleBook::FindPage("lion-mask");
    ASSERT_NE(lion, nullptr);
    Picture outline = ReadPng(Page(lion->Id, "outline"));
    EXPECT_EQ(outline.Alpha(outline.Width / 2, outline.Height / 2), 0);
    EXPECT_EQ(outline.Alpha(0, 0), 0);
}

TEST_F(SampleContent, ThumbnailsAreSmallPicturesOfTheirPages) {
    for (const SamplePage& page : SampleBook::Pages()) {
        Picture thumbnail = ReadPng(Folder() / ContentPaths::Thumbnails / (page.Id + ".png"));
        EXPECT_EQ(thumbnail.Width, 256) << page.Id;
        // Multiplying before dividing keeps the integer division from losing the ratio: a page of
        // 1024 by 768 gives 196608 / 1024 = 192.
        EXPECT_EQ(thumbnail.Height, 256 * page.Height / page.Width) << page.Id;
        int dark = 0;
        for (std::uint32_t pixel : thumbnail.Pixels) dark += (pixel & 0xFF) < 64;
        // A thumbnail of 256 by 192 has 49152 pixels, so more than 983 of them must be dark. Only
        // the lowest byte, blue in cairo's layout, is looked at.
        EXPECT_GT(dark, thumbnail.Width * thumbnail.Height / 50) << page.Id << " shows no lines";
    }
}

TEST_F(SampleContent, RemoteSettingsHoldTheAdSwitchesAndShipAsGenerated) {
    json settings = Document(ContentPaths::RemoteSettings);
    ASSERT_TRUE(settings.is_object());
    // settings is not const, so a missing switch reads as null and fails the comparison.
    EXPECT_EQ(settings["show_adex_ads"], true);
    EXPECT_EQ(settings["show_readadex_ads"], true);
    // Ad unit identifiers belong to the maker's account, never to the sample.
    EXPECT_FALSE(settings.contains("adex_banner_id_android"));
    EXPECT_EQ(ReadText(fs::path(WOBBLO_SAMPLE_CONTENT) / ContentPaths::RemoteSettings),
              ReadText(Folder() / ContentPaths::RemoteSettings));
}

TEST_F(SampleContent, GeneratingAgainWritesTheSameBytes) {
    fs::path second = MakeFolder();
    // The same Now is needed for equal bytes, since the upload dates count back from it. Run
    // returns an empty optional when it succeeds.
    ASSERT_FALSE(ContentGenerator(second, {.Now = kNow}).Run().has_value());
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(Folder())) {
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), Folder()));
    }
    std::size_t secondCount = 0;
    for (const auto& entry : fs::recursive_directory_iterator(second)) secondCount += entry.is_regular_file();
    // Equal counts rule out extra files in the second folder, which the loop over the first
    // folder's files would not see.
    EXPECT_EQ(files.size(), secondCount);
    for (const fs::path& file : files) EXPECT_EQ(ReadText(Folder() / file), ReadText(second / file)) << file;
    fs::remove_all(second);
}

}  // namespace
}  // namespace wobblo::content
