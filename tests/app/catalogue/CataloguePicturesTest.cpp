/*
 * Checks which pictures a catalogue asks to have fetched, and that its stored file is parsed once
 * and shared by its readers. The first tests are plain functions of a text. The later ones store a
 * catalogue under a fixed address through CatalogueStoreTest and then read it back through
 * CatalogueStore, the menu's CategorySystemInfo and MyPictures. The running count from
 * CatalogueStore::Reads tells a shared reading from a repeated one, and replacing or damaging the
 * stored file shows when an earlier reading may no longer be used.
 */
#include "app/catalogue/CataloguePictures.hpp"

#include <gtest/gtest.h>

#include "app/Connections.hpp"
#include "app/catalogue/CatalogueStore.hpp"
#include "app/catalogue/CategorySystemInfo.hpp"
#include "app/colouring/MyPictures.hpp"
#include "app/content/ConfigManager.hpp"
#include "app/content/ContentTestSupport.hpp"
#include "app/content/FileManager.hpp"
#include "app/core/Utilities.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "engine/storage/PreferenceStore.hpp"

#include <filesystem>
#include <functional>
#include <optional>

using namespace wobblo;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// The pictures of a catalogue's text, as the picture stage asks for them.
std::vector<std::string> PicturesOf(const std::string& text) {
    // A text that cannot be parsed gives no catalogue and so an empty list, which looks the same
    // to the caller as a catalogue without pictures.
    auto catalogue = CatalogueStore::Parse(text);
    return catalogue ? PictureRequestList(*catalogue) : std::vector<std::string>{};
}

TEST(CataloguePictures, ThumbnailsFirstThenTheFreePagesPictures) {
    const std::string catalogue = R"({"Collections": [
        {"Name": "Animals", "Thumbnail": "https://cdn.test/c/animals.png", "CategoryData": [
            {"Name": "Sea", "Thumbnail": "https://cdn.test/c/sea.png", "CategoryData": [
                {"Name": "Fish", "Thumbnail": "https://cdn.test/t/fish.png", "IsFree": true,
                 "Data": {"Outline": "https://cdn.test/p/fish_o.png"}}]},
            {"Name": "Cat", "Thumbnail": "https://cdn.test/t/cat.png", "IsFree": true,
             "Data": {"Outline": "https://cdn.test/p/cat_o.png", "Region": "https://cdn.test/p/cat_r.jpg"}},
            {"Name": "Dog", "Thumbnail": "https://cdn.test/t/dog.png", "IsFree": false,
             "Data": {"Outline": "https://cdn.test/p/dog_o.png"}}]},
        {"Name": "Childless", "Thumbnail": "https://cdn.test/c/empty.png"},
        {"Name": "Sun", "Thumbnail": "https://cdn.test/t/sun.png", "IsFree": true,
         "Data": {"Outline": "https://cdn.test/p/cat_o.png"}}]})";
    // Categories come level by level, so "Childless" at the root precedes the nested "Sea"; having
    // no "Data", it counts as a category. Item thumbnails follow, with the root item "Sun" last.
    // "Dog" is not free: its thumbnail is listed but its outline is not. "Sun" shares the outline
    // of "Cat", which is why cat_o.png is there twice.
    EXPECT_EQ(PicturesOf(catalogue),
              (std::vector<std::string>{
                  "https://cdn.test/c/animals.png", "https://cdn.test/c/empty.png", "https://cdn.test/c/sea.png",
                  "https://cdn.test/t/cat.png", "https://cdn.test/t/dog.png", "https://cdn.test/t/fish.png",
                  "https://cdn.test/t/sun.png", "https://cdn.test/p/cat_o.png", "https://cdn.test/p/cat_r.jpg",
                  "https://cdn.test/p/fish_o.png", "https://cdn.test/p/cat_o.png"}))
        << "categories, then items of every category and the root items; duplicates stay";
}

TEST(CataloguePictures, EmptyOrBrokenCataloguesAskForNothing) {
    for (const char* text : {R"({"Collections": []})", "{}", "not json", ""}) {
        EXPECT_TRUE(PicturesOf(text).empty()) << text;
    }
}

TEST(CataloguePictures, AddressesArePicturesOnTheirOwnLine) {
    const std::string payload = "{\n  \"Outline\": \"https://cdn.test/a.PNG\",\n  \"Info\": \"www.example.org/b.jpeg\",\n"
                                "  \"Video\": \"https://cdn.test/v.mp4\",\n  \"Plain\": \"c.png\"\n}";
    EXPECT_EQ(FindPictureAddresses(payload),
              (std::vector<std::string>{"https://cdn.test/a.PNG", "www.example.org/b.jpeg"}));
}

// The stored catalogue is read once for the picture stage, the menu and My pictures; a new download
// of it is read again.
class CatalogueStoreTest : public testsupport::ContentTest {
protected:
    // Starts from fresh save data, then connects the subsystems, after which
    // ConfigManager::PicturesToFetch is expected to be set.
    CatalogueStoreTest() {
        LocalDataManager::Forget();
        ConnectSubsystems();
    }
    ~CatalogueStoreTest() override { LocalDataManager::Forget(); }

    // Saves the document as if it had been downloaded from the address and points the
    // configuration at it. The address is fixed, so a second call replaces the first catalogue.
    // Its checksum entry is renewed as well, which the cases that spoil that entry depend on.
    void Store(const std::string& document) {
        const std::string url = "https://cdn.test/zp/ColoringBook.json";
        LocalDataManager::SaveData().MainConfigData["ColoringBookData"] = url;
        Utilities::SaveJson(document, FileManager::GetFileId(url), FileManager::GetFilePath(url).parent_path(), ".json");
    }
    // A catalogue with one category and one free page. Just the page's name varies, so the name
    // tells which stored version was read.
    static std::string Catalogue(const std::string& page) {
        return R"({"Collections": [{"Name": "Animals", "Thumbnail": "https://cdn.test/c/animals.png", "CategoryData": [
            {"Name": ")" + page + R"(", "Thumbnail": "https://cdn.test/t/cat.png", "IsFree": true, "UID": "1",
             "Data": {"Outline": "https://cdn.test/p/cat_o.png", "Region": "https://cdn.test/p/cat_r.png"}}]}]})";
    }
};

TEST_F(CatalogueStoreTest, ThePictureStageTheMenuAndMyPicturesShareOneReading) {
    Store(Catalogue("Cat"));
    // The count runs on across tests, so the checks compare with its value here: one more after
    // the first three readers, two more after the second Store.
    const int before = CatalogueStore::Reads();
    ASSERT_TRUE(ConfigManager::PicturesToFetch);
    EXPECT_EQ(ConfigManager::PicturesToFetch(),
              (std::vector<std::string>{"https://cdn.test/c/animals.png", "https://cdn.test/t/cat.png",
                                        "https://cdn.test/p/cat_o.png", "https://cdn.test/p/cat_r.png"}));
    engine::SceneObject* menu = engine::SceneObject::Create("Menu");
    // Kept off until the configuration name is set, since the system needs that name when it
    // starts to load.
    menu->SetActive(false);
    auto* system = menu->AddComponent<CategorySystemInfo>();
    system->ConfigDataName = "ColoringBookData";
    menu->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return !system->AllItems.empty(); }));
    EXPECT_EQ(system->AllItems.front().Name, "Cat");
    const std::vector<Item> pictures = MyPictures::StoredItems();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(CatalogueStore::Reads(), before + 1);
    // Each reader's records point into the one parsed document.
    const auto stored = CatalogueStore::Get("ColoringBookData");
    ASSERT_TRUE(stored);
    const SharedJson& node = stored->lists.AllItems.front().Data;
    // SameNode asks for the same node, not for equal values: a second parse of the same text would
    // compare equal and still fail here.
    EXPECT_TRUE(system->AllItems.front().Data.SameNode(node)) << "the menu";
    EXPECT_TRUE(pictures.front().Data.SameNode(node)) << "My pictures";
    EXPECT_EQ(CatalogueStore::Reads(), before + 1);

    // A catalogue downloaded again is the new one.
    Store(Catalogue("Kitty Cat"));
    // Two calls follow the new download, yet the count rises by one: the first reads the new file
    // and the second uses that reading.
    ASSERT_EQ(MyPictures::StoredItems().size(), 1u);
    EXPECT_EQ(MyPictures::StoredItems().front().Name, "Kitty Cat");
    EXPECT_EQ(CatalogueStore::Reads(), before + 2);
}

// Read ahead while the menu is built, a catalogue counts only if the stored file and its checksum
// entry are still the ones read when the menu asks for it; otherwise the file on disk answers.
TEST_F(CatalogueStoreTest, ACatalogueReadAheadIsTakenOnlyForTheFileStillStored) {
    const std::string url = "https://cdn.test/zp/ColoringBook.json";
    const fs::path path = FileManager::GetFilePath(url);
    const std::string checksumKey = FileManager::GetFileId(url) + "MD5";
    engine::PreferenceStore& preferences = engine::PreferenceStore::Default();
    struct Case {
        // Runs after Prefetch and before Get, the span in which the stored file or its checksum
        // can change.
        const char* name;
        std::function<void()> between;
        // The first page's name in the catalogue then given, or none for no catalogue.
        std::optional<std::string> page;
    };
    const Case cases[] = {
        {"unchanged", [] {}, "Cat"},
        {"downloaded again", [this] { Store(Catalogue("Kitty Cat")); }, "Kitty Cat"},
        {"damaged",
         [&path] {
             // Flips one bit of the middle byte, so the file keeps its length and a comparison of
             // sizes would not notice. The ASSERT below leaves just this lambda, not the whole
             // test.
             std::vector<std::uint8_t> bytes = *engine::AtomicFile::Read(path);
             bytes[bytes.size() / 2] ^= 0x01;
             ASSERT_TRUE(engine::AtomicFile::Write(path, bytes));
         },
         std::nullopt},
        {"checksum changed", [&] { preferences.SetString(checksumKey, "12345"); }, std::nullopt},
        {"checksum removed", [&] { preferences.DeleteKey(checksumKey); }, std::nullopt},
        {"removed", [&path] { fs::remove(path); }, std::nullopt},
    };
    // A small catalogue, and one of megabytes, which is digested while it is read.
    for (const std::string& padding : {std::string(), std::string(3 << 20, ' ')}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (padding.empty() ? ", small" : ", large"));
            Store(Catalogue("Cat") + padding);
            CatalogueStore::Prefetch("ColoringBookData");
            c.between();
            // Asks twice because the first call may use up the catalogue read ahead; the second
            // must give the same answer without it.
            for (int look = 0; look < 2; ++look) {
                const auto catalogue = CatalogueStore::Get("ColoringBookData");
                ASSERT_EQ(catalogue != nullptr, c.page.has_value()) << "look " << look;
                if (c.page) {
                    EXPECT_EQ(catalogue->lists.AllItems.front().Name, *c.page) << "look " << look;
                }
            }
            // Whatever was not taken is gone, so the next case starts from its own file.
            Store("{}");
            EXPECT_EQ(CatalogueStore::Get("ColoringBookData")->lists.AllItems.size(), 0u);
        }
    }
}

}  // namespace
