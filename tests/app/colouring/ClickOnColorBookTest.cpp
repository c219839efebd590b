/*
 * Follows a tap on a colouring page from the catalogue tile to the scene that opens. Two plain
 * tests check how SelectPage turns an item's data into a scene, a picture list and the kit's
 * shared flags, and how a picture's size is read from its header. The others serve pictures from
 * nginx, tap tiles through ClickOnColorBook and run the engine until a scene loads or the dialog
 * appears. The fixture replaces the ColoringSeams hooks and registers scenes that just note their
 * names, so calls and loads hold what happened in order. The kit state and the hooks are shared by
 * the whole process and are reset around each of these tests.
 */
#include <gtest/gtest.h>

#include "support/NginxServer.hpp"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/catalogue/CategorySystemInfo.hpp"
#include "app/catalogue/Item.hpp"
#include "app/catalogue/ThumbnailHelper.hpp"
#include "app/catalogue/CatalogueScreenFixture.hpp"
#include "app/colouring/ClickOnColorBook.hpp"
#include "app/colouring/ColoringSeams.hpp"
#include "app/colouring/PageImageCheck.hpp"
#include "app/colouring/WobbloColoringConfig.hpp"
#include "app/content/FileManager.hpp"
#include "app/core/Utilities.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "app/ui/UILoader.hpp"
#include "app/ui/UIPopupBox.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "engine/net/Reachability.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "kit/BlankPageConfig.hpp"
#include "kit/KitState.hpp"

namespace wobblo {
namespace {

using Json = nlohmann::ordered_json;
using Strings = std::vector<std::string>;

// Returns the encoded file as a string, ready for the server's WriteFile. The iterator pair copies
// the zero bytes too, where a C string would end at the first.
std::string Png(int width, int height) {
    engine::Texture texture(width, height);
    texture.Fill(engine::Color::White());
    auto bytes = engine::ImageCodec::EncodePng(texture);
    return {bytes->begin(), bytes->end()};
}

// Data is the part that varies between tests. Tile replaces the thumbnail with one on the running
// server, while the form test uses this address merely for comparing strings and file ids.
Item PageItem(Json data) {
    Item item;
    item.Name = "Kitty Cat";
    item.UID = "sample.cat";
    item.Thumbnail = "http://pages.test/thumbs/cat.png";
    item.ContentType = "ColoringBook";
    item.Data = std::move(data);
    return item;
}

// Outline and region together make an ordinary page, a region alone a neon page, an outline alone
// a selfie page. Empty text, a missing key and a value that is not text count as no picture. The
// thumbnail joins the picture list for the ordinary page alone.
TEST(ColoringPageForms, WhichImagesAPageNamesDecidesItsFormSceneAndPictures) {
    const std::string outline = "http://pages.test/cat_outline.png";
    const std::string region = "http://pages.test/cat_region.png";
    const std::string thumb = "http://pages.test/thumbs/cat.png";
    struct Case {
        const char* form;
        Json data;
        const char* scene;
        Strings images;
        bool neon, selfie, advanced;
    };
    const std::vector<Case> cases = {
        {"colouring", {{"Outline", outline}, {"Region", region}}, "WobbloColoring", {outline, region, thumb}, false, false, false},
        {"neon", {{"Region", region}, {"Outline", ""}}, "WobbloColoring", {region}, true, false, true},
        {"selfie", {{"Outline", outline}}, "SelfieCamera", {outline}, false, true, true},
        {"no pictures", {{"Outline", ""}, {"Region", ""}}, "", {}, false, false, false},
        {"empty data", Json::object(), "", {}, false, false, false},
        {"not text", {{"Outline", 42}}, "", {}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // The state is shared by the whole process. Without this reset a case that selects nothing
        // would still see the page of the case before it.
        kit::KitState::Reset();
        const ClickOnColorBook::Choice choice = ClickOnColorBook::SelectPage(PageItem(c.data));
        EXPECT_EQ(choice.scene, c.scene);
        EXPECT_EQ(choice.images, c.images);
        EXPECT_EQ(kit::KitState::neonMode, c.neon);
        EXPECT_EQ(kit::KitState::selfieMode, c.selfie);
        EXPECT_EQ(kit::KitState::advancedEraser, c.advanced);
        // An empty scene name is how SelectPage refuses an item, and then the shared state must
        // show neither a page nor a thumbnail id.
        if (choice.scene.empty()) {
            EXPECT_FALSE(kit::KitState::selectedPage);
            EXPECT_TRUE(kit::KitState::thumbnailId.empty());
            continue;
        }
        EXPECT_EQ(kit::KitState::thumbnailId, FileManager::GetFileId(thumb));
        // The type of the page tells the forms apart. An ordinary page is named after its outline
        // and holds both paths. Neon and selfie pages take the other branch: blank pages of 1024
        // by 576, named after the thumbnail, with their one picture as the start image.
        if (auto* page = dynamic_cast<WobbloColoringConfig*>(kit::KitState::selectedPage.get())) {
            EXPECT_EQ(page->GetName(), FileManager::GetFileId(outline)) << "named after the outline";
            EXPECT_EQ(page->iconId, FileManager::GetFileId(thumb));
            EXPECT_EQ(page->outlinePath, outline);
            EXPECT_EQ(page->RegionPath, region);
            EXPECT_EQ(page->IconPath, thumb);
        } else {
            auto* blank = dynamic_cast<kit::BlankPageConfig*>(kit::KitState::selectedPage.get());
            ASSERT_NE(blank, nullptr);
            EXPECT_EQ(blank->GetSize(), (engine::Vector2{1024, 576}));
            EXPECT_EQ(blank->startImagePath, c.images.front());
            EXPECT_EQ(blank->GetName(), FileManager::GetFileId(thumb));
        }
    }
    kit::KitState::Reset();
}

TEST(ColoringPageImages, HeadersTellTheSizeWithoutDecoding) {
    const std::string png = Png(300, 200);
    EXPECT_EQ(ImageHeaderSize(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size())),
              (ImageSize{300, 200}));
    engine::Texture texture(64, 48);
    auto jpeg = engine::ImageCodec::EncodeJpeg(texture);
    EXPECT_EQ(ImageHeaderSize(*jpeg), (ImageSize{64, 48}));
    const std::string text = "<html>not found</html>";
    EXPECT_FALSE(ImageHeaderSize(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
    // In a PNG the signature takes 8 bytes, the first chunk's length and type 8 more, and the
    // width another 4. Twenty bytes therefore stop just before the height, and the answer must be
    // empty, not half a size.
    EXPECT_FALSE(ImageHeaderSize(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), 20)));
}

// A catalogue tile of a page served by nginx, tapped as the catalogue taps it.
class ClickOnColorBookTest : public testsupport::CatalogueScreenTest {
protected:
    ClickOnColorBookTest() : CatalogueScreenTest("wobblo-open-page") {
        kit::KitState::Reset();
        ColoringSeams::Reset();
        ColoringSeams::AddToDrawCount = [this] { calls.push_back("count"); };
        ColoringSeams::LogDrawingCategory = [this](const std::string& name) { calls.push_back("category " + name); };
        ColoringSeams::IncrementDrawingCount = [this](const std::string& id) { calls.push_back("drawing " + id); };
        // Notes whether music is on at the moment of the call and reports success at once, so the
        // order of calls also shows when the setting was changed.
        ColoringSeams::FetchLocalizedAudio = [this](std::function<void()> ok, std::function<void()>) {
            calls.push_back(std::string("voice-over, music ") + (MusicOn() ? "on" : "off"));
            ok();
        };
        for (const char* scene : {"WobbloColoring", "SelfieCamera", "MainMenu"})
            engine::SceneManager::RegisterScene(scene, [this, scene](engine::Scene&) { loads.push_back(scene); });
        // Makes the network count as reachable whatever the machine's own connection is like. The
        // pictures come from the server started below.
        engine::Reachability::SetOverride(true);
        // Outline and region have the same size because a pair that differs is refused, as the
        // test of bad pictures shows.
        server.WriteFile("cat_outline.png", Png(400, 300));
        server.WriteFile("cat_region.png", Png(400, 300));
        server.WriteFile("thumbs/cat.png", Png(40, 30));
        EXPECT_TRUE(server.Start()) << server.LastError();
        NewScreen();
        // The catalogue component goes onto an inactive screen. The tests need it just as an
        // argument for OnClick, not as a running catalogue.
        screen->SetActive(false);
        catalogue = screen->AddComponent<CategorySystemInfo>();
    }
    ~ClickOnColorBookTest() override {
        // The hooks hold lambdas that capture this fixture, so they have to go before it does.
        ColoringSeams::Reset();
        kit::KitState::Reset();
    }

    static bool MusicOn() { return LocalDataManager::SaveData().AudioLayerToggle[EAudioLayer::Music]; }
    std::string Url(const std::string& path) const { return server.Url("/" + path); }
    Json Both() const { return {{"Outline", Url("cat_outline.png")}, {"Region", Url("cat_region.png")}}; }

    ThumbnailHelper* Tile(Json data, const std::string& name = "Tile") {
        // The tile gets a TileRoot parent of its own, so a test can destroy the level around one
        // tile without touching the others.
        engine::SceneObject* object = scenes::AddUiObject(engine::SceneObject::Create("TileRoot"), name);
        auto* tile = object->AddComponent<ThumbnailHelper>();
        Item item = PageItem(std::move(data));
        item.Thumbnail = Url("thumbs/cat.png");
        tile->Data = item;
        return tile;
    }
    // As the catalogue's tile actions do: the handler on the tile's object hears the tap.
    void Tap(ThumbnailHelper* tile) {
        // The handler is added on the first tap and found again on later ones, so repeated taps on
        // a tile meet the same handler and its state.
        auto* handler = tile->GetSceneObject().GetComponent<ClickOnColorBook>();
        if (handler == nullptr) handler = tile->GetSceneObject().AddComponent<ClickOnColorBook>();
        handler->OnClick(*catalogue, *tile);
    }
    bool DialogShows(const std::string& text) {
        UIPopupBox* box = UIPopupBox::Instance();
        // Both conditions are needed: text alone does not prove that the panel is open, and an
        // open panel may be showing another message.
        return box->IsPanelActive && box->Description->GetText() == text;
    }

    testsupport::NginxServer server;
    CategorySystemInfo* catalogue = nullptr;
    std::vector<std::string> calls;
    std::vector<std::string> loads;
};

TEST_F(ClickOnColorBookTest, AColoringPageDownloadsItsThreePicturesAndOpensTheColoringScene) {
    Tap(Tile(Both()));
    ASSERT_TRUE(engine.RunUntil([&] { return !loads.empty(); }, 600));
    EXPECT_EQ(loads, Strings{"WobbloColoring"});
    for (const char* file : {"cat_outline.png", "cat_region.png", "thumbs/cat.png"})
        EXPECT_TRUE(FileManager::IsFileDownloaded(Url(file))) << file;
    // The order is part of the check. The counts come first, then two voice-over requests, one
    // with music switched off and one with it on again, so the setting has been put back by the
    // time of the second.
    EXPECT_EQ(calls, (Strings{"count", "category Kitty Cat", "drawing sample.cat", "voice-over, music off",
                              "voice-over, music on"}));
    EXPECT_TRUE(MusicOn());
    // The loader may outlast the scene change for a moment, so it is given a second to go.
    engine.RunForSeconds(1);
    EXPECT_FALSE(UILoader::Instance()->isLoaderOn);
}

TEST_F(ClickOnColorBookTest, TheTappedTileShowsHowFarThePageHasDownloaded) {
    ThumbnailHelper* tile = Tile(Both());
    // Tile makes no ring, so the image that shows the progress is added here.
    tile->LoaderImage = scenes::AddUiObject(&tile->GetSceneObject(), "Ring")->AddComponent<engine::Image>();
    std::vector<float> shown;
    tile->Downloading.AddListener([&shown](float fraction) { shown.push_back(fraction); });
    Tap(tile);
    ASSERT_TRUE(engine.RunUntil([&] { return !loads.empty(); }, 600));
    ASSERT_FALSE(shown.empty()) << "the ring moved while the pictures came";
    // The fractions cover the page as a whole. If they started over with each of the three
    // pictures, a fall such as 1 to 0.2 would break the sorted order. Equal neighbours are
    // allowed.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_FLOAT_EQ(shown.back(), 1.0f);
}

TEST_F(ClickOnColorBookTest, WithMusicOffNoVoiceOverIsFetched) {
    LocalDataManager::SaveData().AudioLayerToggle[EAudioLayer::Music] = false;
    Tap(Tile(Both()));
    ASSERT_TRUE(engine.RunUntil([&] { return !loads.empty(); }, 600));
    EXPECT_EQ(calls, (Strings{"count", "category Kitty Cat", "drawing sample.cat"}));
    // The flow that switches music back on after a voice-over must not switch it on for a user who
    // had it off.
    EXPECT_FALSE(MusicOn());
}

// An empty object and empty addresses are refused alike. The item still has a thumbnail, but that
// does not make it a page, and the empty access log shows that not even this picture is requested.
TEST_F(ClickOnColorBookTest, APageWithoutPicturesDoesNothingAtAll) {
    for (Json data : {Json::object(), Json{{"Outline", ""}, {"Region", ""}}}) {
        Tap(Tile(data));
        engine.RunForSeconds(1.5);
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(server.AccessLog().size(), 0u);
    // A refused tap must not leave the page marked as opening, or the next tap would be ignored.
    EXPECT_FALSE(ClickOnColorBook::IsOpening());
}

TEST_F(ClickOnColorBookTest, BadPicturesShowTheDialogKeepTheCatalogueAndLeaveNothingInTheCache) {
    struct Case {
        const char* fault;
        std::string outline, region;
    };
    const std::string good = Png(400, 300);
    // Half the file still contains the intact header with the full size, so the damage shows up
    // only when the picture data itself is read.
    const std::string cut = good.substr(0, good.size() / 2);
    // The oversized pair agrees in size, so a mismatch cannot be what gets it refused. In the last
    // row both pictures are sound by themselves and just differ, 400 by 300 against 200 by 150.
    const std::vector<Case> cases = {
        {"not a picture", "<html>Sorry</html>", good},
        {"cut short", good, cut},
        {"too large", Png(4097, 8), Png(4097, 8)},
        {"region of another size", good, Png(200, 150)},
    };
    int page = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Numbered names such as bad0 and bad1 keep a case from being answered by files cached in
        // the one before. The number rises after the region's name, so both files of a pair share
        // it.
        const std::string outline = "bad" + std::to_string(page) + "_outline.png";
        const std::string region = "bad" + std::to_string(page++) + "_region.png";
        server.WriteFile(outline, c.outline);
        server.WriteFile(region, c.region);
        Tap(Tile({{"Outline", Url(outline)}, {"Region", Url(region)}}));
        ASSERT_TRUE(engine.RunUntil([&] { return DialogShows("Oops!, There seems to be an issue...."); }, 600));
        // Both files must go, even where just one of them was bad.
        EXPECT_FALSE(FileManager::IsFileDownloaded(Url(outline)));
        EXPECT_FALSE(FileManager::IsFileDownloaded(Url(region)));
        EXPECT_EQ(FileManager::LoadImageFromCache(Url(outline)), nullptr);
        EXPECT_FALSE(ClickOnColorBook::IsOpening()) << "another page may be tapped";
        // The dialog has to be closed before the next case, whose wait would otherwise see this
        // one and end at once.
        UIPopupBox::Instance()->OnOk();
        Settle();
    }
    engine.RunForSeconds(1);
    EXPECT_TRUE(loads.empty());
    EXPECT_FALSE(UILoader::Instance()->isLoaderOn);
}

TEST_F(ClickOnColorBookTest, AFailedDownloadShowsTheDialog) {
    // The region exists on the server and the outline does not, so one failed picture is enough to
    // stop the page.
    Tap(Tile({{"Outline", Url("missing_outline.png")}, {"Region", Url("cat_region.png")}}));
    ASSERT_TRUE(engine.RunUntil([&] { return DialogShows("Oops!, There seems to be an issue...."); }, 600));
    engine.RunForSeconds(1);
    EXPECT_TRUE(loads.empty());
}

TEST_F(ClickOnColorBookTest, TapsWhileAPageOpensLoadOneSceneOnly) {
    server.WriteFile("owl_outline.png", Png(400, 300));
    server.WriteFile("owl_region.png", Png(400, 300));
    ThumbnailHelper* cat = Tile(Both(), "Cat");
    ThumbnailHelper* owl = Tile({{"Outline", Url("owl_outline.png")}, {"Region", Url("owl_region.png")}}, "Owl");
    // The scene switch may destroy the tile. This reference can be tested afterwards, while the
    // plain pointer would dangle.
    engine::Ref<ThumbnailHelper> still(owl);
    Tap(cat);
    // A few frames put the next taps in the middle of the first page's opening.
    engine.RunFrames(3);
    Tap(owl);
    Tap(cat);
    ASSERT_TRUE(engine.RunUntil([&] { return !loads.empty(); }, 600));
    // During the scene switch.
    if (still) Tap(still.Get());
    engine.RunForSeconds(2);
    EXPECT_EQ(loads, Strings{"WobbloColoring"});
    // No request for the owl's outline means that its taps were dropped, not kept for later.
    EXPECT_EQ(server.CountRequests("/owl_outline.png"), 0);
}

TEST_F(ClickOnColorBookTest, ATileClosedDuringTheDownloadStopsTheLoaderAndOpensNothing) {
    testsupport::NginxServer slow({.serverConfig = "limit_rate 16k;"});
    // The zeros after the end of the PNG just make the file longer. At 16k a second, 64 KiB take
    // about four seconds, so the download is still running when the tile is destroyed after half a
    // second.
    slow.WriteFile("big_outline.png", Png(400, 300) + std::string(64 * 1024, '\0'));
    slow.WriteFile("big_region.png", Png(400, 300));
    ASSERT_TRUE(slow.Start()) << slow.LastError();
    ThumbnailHelper* tile =
        Tile({{"Outline", slow.Url("/big_outline.png")}, {"Region", slow.Url("/big_region.png")}});
    Tap(tile);
    engine.RunForSeconds(0.5);
    // Without a running loader at this point, finding it off later would prove nothing.
    ASSERT_TRUE(UILoader::Instance()->isLoaderOn);
    // The back key closes the level the tile is on.
    engine::Destroy(tile->GetSceneObject().GetParent());
    engine.RunFrame();
    EXPECT_FALSE(UILoader::Instance()->isLoaderOn);
    // The download goes on to its end; nothing may come of it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (slow.CountRequests("/big_outline.png") == 0 && std::chrono::steady_clock::now() < deadline) engine.RunFrame();
    // nginx logs a request when it has ended, so a count of 1 means the transfer is over. The wait
    // above uses the real clock because the transfer does not follow engine time, and 15 seconds
    // leave ample room for the four it needs.
    ASSERT_EQ(slow.CountRequests("/big_outline.png"), 1);
    // Gives late callbacks of the finished download time to do harm before the checks.
    engine.RunForSeconds(2);
    EXPECT_TRUE(loads.empty());
    EXPECT_FALSE(UILoader::Instance()->isLoaderOn);
    EXPECT_FALSE(ClickOnColorBook::IsOpening());
}

}  // namespace
}  // namespace wobblo
