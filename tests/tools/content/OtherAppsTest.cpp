/*
 * Makes the catalogue of other apps and its pictures afresh and holds them against the shipped
 * sample. The catalogue is then passed through the program's own parsing, from CategoryCollection
 * to CatalogueLists to OtherAppData, so what is checked is what the program would see. The picture
 * addresses found that way are turned back into paths, both in the temporary folder and in the
 * sample, to compare sizes and bytes.
 */
#include "tools/content/OtherApps.hpp"

#include <gtest/gtest.h>

#include "app/catalogue/CatalogueLists.hpp"
#include "app/catalogue/CategoryCollection.hpp"
#include "app/parent/OtherAppData.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "tests/tools/content/AuthoringSupport.hpp"

#include <set>

namespace wobblo::content {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* kToken = "{{origin}}/";

// Cuts the eleven characters of the token off, so "{{origin}}/zp/a.png" becomes folder/zp/a.png.
// The address must begin with the token: nothing checks it here, and substr throws on a text
// shorter than that.
fs::path InFolder(const fs::path& folder, const std::string& address) { return folder / address.substr(std::string(kToken).size()); }

// The shipped pictures and catalogue are exactly what the tool makes, and the catalogue reads as
// the program reads it: every app an item with its icon, its card and a store page.
TEST(OtherApps, EachAppHasAnIconACardAndItsStorePageAndTheShippedCopyIsWhatTheToolMakes) {
    testing::TempFolder folder;
    ASSERT_FALSE(WriteOtherAppPictures(folder.Path()).has_value());
    const Json shipped = Json::parse(testing::ReadFile(fs::path(WOBBLO_SAMPLE_CONTENT) / OtherAppPaths::Catalogue));
    // The shipped date is handed back to the tool, otherwise the two catalogues would differ by
    // the day they were made.
    const std::string uploaded = shipped["Collections"][0]["UploadDate"];
    const Json catalogue = OtherAppsCatalogue([](const std::string& path) { return kToken + path; }, uploaded);
    // ordered_json keeps its keys in a sequence, so this comparison also fails when only the order
    // of the keys changes.
    EXPECT_EQ(catalogue, shipped);

    const auto collection = CategoryCollection::Parse(catalogue.dump());
    ASSERT_TRUE(collection);
    const CatalogueLists lists = CatalogueLists::Build(collection->Collections);
    ASSERT_GE(lists.AllItems.size(), 4u);
    ASSERT_LE(lists.AllItems.size(), 6u);
    // A set drops duplicates, so two apps sharing a store page leave it smaller than the list of
    // items.
    std::set<std::string> links;
    for (const Item& item : lists.AllItems) {
        EXPECT_EQ(item.ContentType, OtherAppPaths::ContentType) << item.Name;
        const auto app = GameData::OtherAppData::From(item.Data);
        ASSERT_TRUE(app) << item.Name;
        EXPECT_TRUE(app->GooglePlayLink.starts_with("https://play.google.com/store/apps/details?id=org.wobblo.")) << app->GooglePlayLink;
        links.insert(app->GooglePlayLink);
        struct Expected {
            std::string address;
            int width, height;
        };
        for (const Expected& e : {Expected{app->AppImage, 256, 256}, Expected{item.Thumbnail, 480, 270}}) {
            const fs::path drawn = InFolder(folder.Path(), e.address);
            auto picture = engine::ImageCodec::LoadFile(drawn);
            ASSERT_NE(picture, nullptr) << drawn;
            EXPECT_EQ(picture->GetWidth(), e.width) << drawn;
            EXPECT_EQ(picture->GetHeight(), e.height) << drawn;
            EXPECT_EQ(testing::ReadFile(drawn), testing::ReadFile(InFolder(WOBBLO_SAMPLE_CONTENT, e.address))) << drawn;
        }
        // The icon is a rounded square: see-through in its corner, solid in its middle.
        auto icon = engine::ImageCodec::LoadFile(InFolder(folder.Path(), app->AppImage));
        // Index 3 is the alpha value. On an icon of 256 by 256, (2, 2) lies outside the rounded
        // corner and (128, 128) is the centre.
        EXPECT_EQ(icon->PixelAt(2, 2)[3], 0);
        EXPECT_EQ(icon->PixelAt(128, 128)[3], 255);
    }
    EXPECT_EQ(links.size(), lists.AllItems.size()) << "each app has a store page of its own";
    // One icon and one card per app: four apps give eight files, and a stray ninth would fail.
    EXPECT_EQ(testing::FilesBelow(folder / OtherAppPaths::Folder).size(), 2 * lists.AllItems.size());
}

}  // namespace
}  // namespace wobblo::content
