#include <gtest/gtest.h>

#include "support/NginxServer.hpp"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "app/catalogue/CategorySystemInfo.hpp"
#include "app/catalogue/ICategoryClickable.hpp"
#include "app/catalogue/ThumbnailHelper.hpp"
#include "app/catalogue/ThumbnailHybrid.hpp"
#include "app/content/FileManager.hpp"
#include "app/core/Utilities.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "app/ui/UIPanel.hpp"
#include "app/ui/UIPopupBox.hpp"
#include "app/ui/UiTestSupport.hpp"
#include "app/catalogue/CatalogueScreenFixture.hpp"
#include "app/ui/lists/UIScrollable.hpp"
#include "engine/core/Template.hpp"
#include "engine/net/HttpClient.hpp"
#include "engine/net/Reachability.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/storage/PreferenceStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"

namespace wobblo {
namespace {

namespace fs = std::filesystem;
using engine::SceneObject;
using Json = nlohmann::ordered_json;
using Strings = std::vector<std::string>;

// The list is static because handlers are created by component type, so a test has no chance to
// hand them a place to write to.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}
// Each letter makes a separate component type, so ComponentType::Of can name several handlers that
// differ in nothing but the letter they log.
template <char Tag>
struct Recorder : engine::Component, ICategoryClickable {
    void OnClick(CategorySystemInfo&, ThumbnailHelper&) override { Calls().push_back(std::string(1, Tag)); }
};
// A component without ICategoryClickable. The "Video" row names it to show that a matching row
// whose action cannot take a click adds no call and does not stop later rows.
struct NotAHandler : engine::Component {};

// Builds the "Book" catalogue screen and supplies tiles that are not part of its own list, so a
// test can choose exactly what each tile is bound to.
class TileActionsTest : public testsupport::CatalogueScreenTest {
protected:
    // The list outlives a single test, so entries from the previous one have to go before this one
    // starts.
    TileActionsTest() : CatalogueScreenTest("wobblo-tiles") { Calls().clear(); }

    // The document is stored under the same name the screen is made with, and the template is set
    // before the screen becomes active. The returned pointer belongs to the scene and is no longer
    // valid once the screen is destroyed.
    CategorySystemInfo* MakeCatalogue(const std::string& document) {
        StoreDocument("Book", document);
        NewScreen();
        auto* system = MakeScreen("Book", MakePanel("Nav", screen, true));
        system->HybridTemplate = HybridTemplate(true);
        screen->SetActive(true);
        // This second of frames lets the activated screen start up. The lookup is cleared after
        // it, so start-up still runs with the lookup that was set before.
        engine.RunForSeconds(1);
        // The file manager finds its files from here on.
        LocalDataManager::LocateDownloadedFile = nullptr;
        return system;
    }

    // Every call adds a new cell and tile, so handlers or listeners attached to an earlier tile
    // cannot affect the next case.
    ThumbnailHelper* LooseTile() {
        SceneObject* cell = scenes::AddUiObject(screen, "Loose");
        return AddTile(*cell, "Tile", true)->GetComponent<ThumbnailHelper>();
    }

    // Puts a one-byte file where the FileManager would keep this URL's download. The content is no
    // real picture or sound, so this suits checks that ask whether a file exists, not ones that
    // decode it.
    static void Cache(const std::string& url) {
        const fs::path path = FileManager::GetFilePath(url);
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }

};

// One collection with no data of its own; the tests that use it bring their own items.
constexpr const char* kEmpty = R"({"Collections":[{"Name":"Sun","UID":"sun","Data":{}}]})";

// The name doubles as the UID, which is why a tile bound to "Cat" is later expected to hold the
// UID "Cat".
Item MakeItem(const std::string& name, const std::string& contentType, Json data = Json::object()) {
    Item item;
    item.Name = name;
    item.UID = name;
    item.ContentType = contentType;
    item.Data = std::move(data);
    return item;
}

// A tap runs all matching rows in the order of the list. Matching respects case, and an item's
// name counts just for rows with MatchWithName.
TEST_F(TileActionsTest, EveryMatchingContentTypeHandlesTheTapInListOrder) {
    CategorySystemInfo* system = MakeCatalogue(kEmpty);
    // For the item "Lion" of type "Colour", the first and third rows match by type and the fourth
    // by name, giving a, b, n. The "colour" row differs in case, and the sixth row matches but has
    // no action to run.
    system->SupportedContentTypes = {
        {.Name = "Colour", .ActionOnClick = ComponentType::Of<Recorder<'a'>>()},
        {.Name = "Video", .ActionOnClick = ComponentType::Of<NotAHandler>()},
        {.Name = "Colour", .ActionOnClick = ComponentType::Of<Recorder<'b'>>()},
        {.Name = "Lion", .MatchWithName = true, .ActionOnClick = ComponentType::Of<Recorder<'n'>>()},
        {.Name = "colour", .ActionOnClick = ComponentType::Of<Recorder<'c'>>()},
        {.Name = "Colour"},
        {.Name = "Sea", .ActionOnClick = ComponentType::Of<Recorder<'s'>>()},
    };
    // The last two nodes are categories: "Sea" reaches its row although that row does not set
    // MatchWithName, whereas an item needs the flag to match by name.
    const struct {
        Json node;
        Strings calls;
    } cases[] = {
        {MakeItem("Cat", "Colour").ToJson(), {"a", "b"}},
        {MakeItem("Lion", "Video").ToJson(), {"n"}},
        {MakeItem("Lion", "Colour").ToJson(), {"a", "b", "n"}},
        {MakeItem("Cat", "COLOUR").ToJson(), {}},
        {Category("Sea", "t.png", Json::array()).ToJson(), {"s"}},
        {Category("Colour", "t.png", Json::array()).ToJson(), {"a", "b"}},
    };
    for (const auto& c : cases) {
        Calls().clear();
        ThumbnailHelper* tile = LooseTile();
        // Set beforehand so that the check below proves OnClick clears it, including for "COLOUR",
        // where no handler runs.
        tile->IsDownloading = true;
        system->OnClick(c.node, tile);
        EXPECT_EQ(Calls(), c.calls) << c.node.dump();
        EXPECT_FALSE(tile->IsDownloading);
    }
    // Handlers stay on the tile object and serve its later taps.
    ThumbnailHelper* tile = LooseTile();
    // Two taps on one tile must leave a single Recorder. A second copy would make each later tap
    // count twice.
    system->OnClick(MakeItem("Cat", "Colour").ToJson(), tile);
    system->OnClick(MakeItem("Dog", "Colour").ToJson(), tile);
    EXPECT_EQ(tile->GetSceneObject().GetComponents<Recorder<'a'>>().size(), 1u);
}

// Binding looks for media URLs anywhere in the item's data. The heart works if there is at least
// one, and the tile counts as downloaded if all of them have files.
TEST_F(TileActionsTest, ABoundItemShowsWhetherItsMediaFilesAreOnTheDeviceAndWiresTheHeart) {
    CategorySystemInfo* system = MakeCatalogue(kEmpty);
    Cache("http://h.org/cached.png");
    Cache("https://h.org/sound.mp3");
    const struct {
        Json data;
        bool wired;
        bool downloaded;
    } cases[] = {
        {Json::object(), false, false},
        {{{"Outline", "http://h.org/cached.png"}}, true, true},
        {{{"Outline", "http://h.org/cached.png"}, {"Audio", {{"Clip", "https://h.org/sound.mp3"}}}}, true, true},
        {{{"Outline", "http://h.org/cached.png"}, {"Region", "http://h.org/missing.png"}}, true, false},
        {{{"Outline", "WWW.h.org/missing.PNG"}}, true, false},
        {{{"Outline", "ftp://h.org/a.png"}, {"Video", "http://h.org/a.mov"}}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.dump());
        const Item item = MakeItem("Cat", "Colour", c.data);
        ThumbnailHelper* tile = LooseTile();
        system->OnInitialize(item, *tile);
        EXPECT_EQ(tile->IsDownloaded(), c.downloaded);
        EXPECT_EQ(std::any_cast<Item>(tile->Data).UID, "Cat");
        // Switching on adds a favourite for wired tiles, and switching off takes it away again.
        // The cases share one system, so the list must be empty before the next one.
        tile->FavToggle->SetIsOn(true);
        EXPECT_EQ(system->FavoriteItems.size(), c.wired ? 1u : 0u);
        tile->FavToggle->SetIsOn(false);
        EXPECT_TRUE(system->FavoriteItems.empty());
    }
    // A favourite shows its heart on.
    const Item item = MakeItem("Cat", "Colour", {{"Outline", "http://h.org/cached.png"}});
    // The tag is added before binding because OnInitialize is what sets the heart from the
    // favourites.
    system->AddFavoriteTag(item);
    ThumbnailHelper* tile = LooseTile();
    system->OnInitialize(item, *tile);
    EXPECT_TRUE(tile->FavToggle->IsOn());
}

// Two items with three pictures between them, as Cat has both an outline and a region.
constexpr const char* kPages = R"({"Collections":[
  {"Name":"Animals","Thumbnail":"t/animals.png","CategoryData":[
    {"Name":"Cat","UID":"cat","Data":{"Outline":"http://h.org/cat.png","Region":"http://h.org/cat-r.png"}},
    {"Name":"Dog","UID":"dog","Data":{"Outline":"http://h.org/dog.png"}}]}]})";

// Opening needs the files of all items in the category. Without Cat's region, two of three files
// are not enough, and offline the popup appears instead.
TEST_F(TileActionsTest, ACategoryOpensOnceItsPagesAreOnTheDeviceElseAsksForTheInternet) {
    const struct {
        Strings cached;
        bool opens;
    } cases[] = {
        {{"http://h.org/cat.png", "http://h.org/cat-r.png", "http://h.org/dog.png"}, true},
        {{"http://h.org/cat.png", "http://h.org/dog.png"}, false},
    };
    for (const auto& c : cases) {
        CategorySystemInfo* system = MakeCatalogue(kPages);
        // The first case caches all three files, so without this the second would find the region
        // it is meant to lack.
        for (const char* url : {"http://h.org/cat.png", "http://h.org/cat-r.png", "http://h.org/dog.png"})
            FileManager::RemoveFile(url);
        engine::Reachability::SetOverride(false);
        for (const std::string& url : c.cached) Cache(url);
        const Category animals = *Category::FromJson(Json::parse(kPages)["Collections"][0]);
        system->OnCategoryItemClicked(animals, *LooseTile());
        engine.RunForSeconds(1);
        EXPECT_EQ(static_cast<bool>(system->SubLevelContent), c.opens);
        if (c.opens) {
            EXPECT_EQ(system->SubLevelContent->PanelTitle->GetText(), "Animals");
        } else {
            EXPECT_EQ(UIPopupBox::Instance()->Description->GetText(),
                      "Please connect to internet to download the Coloring Sheets");
        }
        // The next case builds a new screen and system, so the old ones go first and a frame lets
        // that take effect.
        engine::Destroy(screen);
        engine.RunFrame();
    }
}

// Reachability reports a connection here, so the popup has to come from the failed download itself
// and not from the offline check.
TEST_F(TileActionsTest, APageServerThatIsDownAsksForTheInternetAndTheLevelStaysClosed) {
    // Started to obtain a real address and stopped before the tap, so the request goes to a port
    // where this server no longer listens.
    testsupport::NginxServer server;
    ASSERT_TRUE(server.Start()) << server.LastError();
    const std::string page = server.Url("/pages/cat.png");
    const std::string document = R"({"Collections":[{"Name":"Animals","Thumbnail":"t/animals.png","CategoryData":[
        {"Name":"Cat","UID":"cat","Data":{"Outline":")" + page + R"("}}]}]})";
    CategorySystemInfo* system = MakeCatalogue(document);
    FileManager::RemoveFile(page);
    engine::Reachability::SetOverride(true);
    server.Stop();
    const Category animals = *Category::FromJson(Json::parse(document)["Collections"][0]);
    system->OnCategoryItemClicked(animals, *LooseTile());
    ASSERT_TRUE(engine.RunUntil([&] { return UIPopupBox::Instance()->IsPanelActive; }, 600));
    EXPECT_EQ(UIPopupBox::Instance()->Description->GetText(),
              "Please connect to internet to download the Coloring Sheets");
    EXPECT_FALSE(system->SubLevelContent) << "the level stays closed";
    // The override is static and would otherwise carry over into later tests.
    engine::Reachability::SetOverride(std::nullopt);
}

// The tile does not start this download; it joins one already running for the same list of files
// and must still report progress and completion.
TEST_F(TileActionsTest, ATileBoundWhileItsFilesDownloadFollowsThatDownloadToTheEnd) {
    // Slow enough that the download is still running when the tile is bound.
    testsupport::NginxServer server({.serverConfig = "limit_rate 64k;"});
    // At 64 KiB a second, 96 KiB takes about a second and a half per file, long enough to bind the
    // tile midway.
    server.WriteFile("pages/cat.png", std::string(96 * 1024, 'p'));
    server.WriteFile("sounds/cat.mp3", std::string(96 * 1024, 's'));
    ASSERT_TRUE(server.Start()) << server.LastError();
    const Strings media = {server.Url("/pages/cat.png"), server.Url("/sounds/cat.mp3")};
    CategorySystemInfo* system = MakeCatalogue(kEmpty);
    for (const std::string& url : media) FileManager::RemoveFile(url);
    engine::Reachability::SetOverride(true);

    // The download someone else started, for exactly the item's media files.
    bool otherDone = false;
    FileManager::Instance().GetData([&](const std::optional<DataList>&) { otherDone = true; }, screen, [] {}, nullptr,
                                    false, media);
    // The lookup takes the list of URLs, so the tile can find the running download if binding
    // collects the same media from the item.
    ASSERT_TRUE(FileManager::IsDownloadInitiated(media));

    const Item item = MakeItem("Cat", "Colour", {{"Outline", media[0]}, {"Sound", media[1]}});
    // The app's own item tile, with its ring and status icons.
    const engine::Template* tileTemplate = engine::Resources::Load("Catalogue/ItemTile");
    ASSERT_NE(tileTemplate, nullptr);
    auto* tile = tileTemplate->Instantiate(screen)->GetComponent<ThumbnailHelper>();
    float highest = 0;
    int reports = 0;
    bool ringShown = false, completed = false;
    // The listeners are attached before OnInitialize so that reports made during binding are heard
    // as well.
    tile->Downloading.AddListener([&](float fraction) {
        highest = std::max(highest, fraction);
        ++reports;
    });
    // Remembers that the ring was shown at least once, since a later call may report it hidden
    // again.
    tile->IfDownloading.AddListener([&](bool showing) { ringShown = ringShown || showing; });
    tile->OnDownloadCompleted.AddListener([&] { completed = true; });
    system->OnInitialize(item, *tile);
    EXPECT_TRUE(tile->IsDownloading);
    EXPECT_FALSE(tile->IsDownloaded());

    // Frames with waits on the transfers' sockets in between; the deadline only stops a broken build.
    auto runUntil = [&](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine.RunFrame();
            // Waits up to 10 ms for socket activity, so the loop neither spins nor holds up frames
            // for long.
            engine::HttpClient::WaitForActivity(std::chrono::milliseconds(10));
        }
        return done();
    };
    ASSERT_TRUE(runUntil([&] { return completed; }));
    EXPECT_TRUE(ringShown);
    EXPECT_GT(reports, 1);
    // Two groups were requested (pictures and sounds), so each one finished fills half the ring.
    EXPECT_GT(highest, 0.25f);
    // The small allowance is for float rounding in the fractions.
    EXPECT_LE(highest, 0.5f + 1e-4f);
    EXPECT_TRUE(tile->IsDownloaded());
    EXPECT_TRUE(tile->PlayIcon->IsActiveSelf());
    // The first requester's callback must still run although the tile joined in. Waiting for it
    // also keeps otherDone alive until the callback has written to it.
    EXPECT_TRUE(runUntil([&] { return otherDone; }));
    engine::Reachability::SetOverride(std::nullopt);
}

}  // namespace
}  // namespace wobblo
