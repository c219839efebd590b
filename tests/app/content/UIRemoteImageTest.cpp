/*
 * Drives a remote image tile through enabling, visibility changes, downloads and lost network, on
 * a virtual clock with a local test server. A tile is built inactive, given its URL and then
 * activated, which starts a delay of 1.5 game seconds before it loads from the cache or downloads.
 * The tests watch the tile's texture, the server's request count, the log and FileManager's
 * download state to see how far a load got.
 */
#include "app/content/UIRemoteImage.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app/content/ContentTestSupport.hpp"
#include "app/content/FileManager.hpp"
#include "app/templates/SceneKit.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/ui/RawImage.hpp"

namespace wobblo {
namespace {

using testsupport::AsText;
using testsupport::PngBytes;

class UIRemoteImageTest : public testsupport::ContentTest {
protected:
    // The screen size is set before the canvas is made, and the canvas is the parent of each tile.
    UIRemoteImageTest() {
        engine::Screen::Set(1920, 1080, 96);
        _canvas = engine::SceneObject::Create("Screen");
        scenes::MakeCanvas(*_canvas, 0);
    }

    // A tile's picture: a raw image with the remote image on the same object, switched off until
    // the test has set it up.
    UIRemoteImage* MakeTile(const std::string& url, bool loadOnUrl = false) {
        engine::SceneObject* object = scenes::AddUiObject(_canvas, "Tile");
        scenes::Centre(object, {0, 0}, {200, 200});
        // The object is switched off before the components are added, so enabling happens later,
        // when the test activates it with the URL and flag in place.
        object->SetActive(false);
        object->AddComponent<engine::RawImage>();
        auto* tile = object->AddComponent<UIRemoteImage>();
        // The flag is set before the URL, because SetImageURL is the call that acts on it.
        tile->isLoadOnRecieveUrl = loadOnUrl;
        tile->SetImageURL(url);
        return tile;
    }
    static std::shared_ptr<engine::Texture> Shown(UIRemoteImage* tile) { return tile->DynamicImage()->texture; }
    // Game seconds on the virtual clock, with the transfers moving in between.
    void Wait(double seconds) {
        const double until = engine.GameTime() + seconds;
        // The small tolerance keeps rounding in the summed frame times from costing one more frame
        // when the clock lands just short of the target.
        RunUntil([&] { return engine.GameTime() >= until - 1e-9; });
    }

    engine::SceneObject* _canvas = nullptr;
};

TEST_F(UIRemoteImageTest, ShowsThePictureOneAndAHalfSecondsAfterItIsEnabled) {
    const std::string url = Serve("pages/page.png", AsText(PngBytes(8, testsupport::kGreen)));
    UIRemoteImage* tile = MakeTile(url);
    // Two seconds are longer than the load delay, so this shows that the delay counts from
    // enabling and not from setting the URL.
    Wait(2);
    EXPECT_EQ(Shown(tile), nullptr) << "a URL alone loads nothing";

    tile->GetSceneObject().SetActive(true);
    Wait(1.4);
    EXPECT_EQ(Shown(tile), nullptr);
    // At 1.4 seconds the delay is still running, so not even a request has been sent.
    EXPECT_EQ(Server().CountRequests("/pages/page.png"), 0);
    ASSERT_TRUE(RunUntil([&] { return Shown(tile) != nullptr; }));

    EXPECT_EQ(Shown(tile)->GetPixel(0, 0), testsupport::kGreen);
    // The tile shows the very texture held by the memory cache, not a copy of its own.
    EXPECT_EQ(Shown(tile), FileManager::LoadImageFromCache2(url));
}

TEST_F(UIRemoteImageTest, LoadsAtOnceOnAUrlWhenAskedTo) {
    const std::string url = "https://cdn.example.org/pages/cached.png";
    Cache(url, AsText(PngBytes(4, testsupport::kRed)));
    UIRemoteImage* tile = MakeTile("", true);
    tile->GetSceneObject().SetActive(true);

    tile->SetImageURL(url);

    // No time passes between setting the URL and this check, so a cached picture must be loaded
    // within SetImageURL itself.
    ASSERT_NE(Shown(tile), nullptr);
    EXPECT_EQ(Shown(tile)->GetPixel(0, 0), testsupport::kRed);
}

TEST_F(UIRemoteImageTest, LeavingTheViewFirstDropsTheLoadsAndTheDownload) {
    const std::string url = Serve("slow/page.png", testsupport::PaddedPng(testsupport::kGreen));
    UIRemoteImage* early = MakeTile(url);
    early->GetSceneObject().SetActive(true);
    early->OnVisible();
    Wait(1);
    early->OnInvisible();
    // One second before leaving and two after add up to three, well past the 1.5 second delay, so
    // a load that was still pending would have fired by now.
    Wait(2);
    EXPECT_EQ(Server().CountRequests("/slow/page.png"), 0) << "never requested";
    EXPECT_EQ(Shown(early), nullptr);

    // Out of view while downloading: the download is given up, which fails it for the tile.
    UIRemoteImage* late = MakeTile(url);
    late->GetSceneObject().SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return FileManager::IsDownloadInitiated({url}); }));
    late->OnInvisible();

    // No frame runs after OnInvisible, so the download is given up and its failure logged within
    // that call.
    EXPECT_FALSE(FileManager::IsDownloadInitiated({url}));
    EXPECT_EQ(CountLog("Fail to download : " + url), 1);
    EXPECT_FALSE(FileManager::IsFileDownloaded(url));
}

TEST_F(UIRemoteImageTest, OfflineACachedPictureStillShowsAndAMissingOneIsLogged) {
    const std::string cached = "https://cdn.example.org/pages/cached.png";
    const std::string missing = "https://cdn.example.org/pages/missing.png";
    Cache(cached, AsText(PngBytes(4, testsupport::kBlue)));
    engine::Reachability::SetOverride(false);
    UIRemoteImage* shown = MakeTile(cached);
    UIRemoteImage* absent = MakeTile(missing);
    shown->GetSceneObject().SetActive(true);
    absent->GetSceneObject().SetActive(true);

    // Just past the 1.5 second delay, so both tiles have tried to load: one finds its file, the
    // other needs the network and fails.
    Wait(1.6);

    ASSERT_NE(Shown(shown), nullptr);
    EXPECT_EQ(Shown(shown)->GetPixel(0, 0), testsupport::kBlue);
    EXPECT_EQ(Shown(absent), nullptr);
    EXPECT_EQ(CountLog("Fail to download : " + missing), 1);
}

TEST_F(UIRemoteImageTest, ADisabledTileIsNotCalledWhenItsDownloadEnds) {
    const std::string url = Serve("slow/page.png", testsupport::PaddedPng(testsupport::kGreen));
    UIRemoteImage* tile = MakeTile(url);
    tile->GetSceneObject().SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return FileManager::IsDownloadInitiated({url}); }));
    // Set by hand so that the check below can tell that disabling clears it.
    tile->IsVisible = true;

    // Unlike OnInvisible, disabling only detaches the tile: the transfer runs on to its end and
    // the file is kept for later.
    tile->GetSceneObject().SetActive(false);
    ASSERT_TRUE(RunUntilIdle());

    EXPECT_FALSE(tile->IsVisible);
    EXPECT_EQ(Shown(tile), nullptr);
    EXPECT_TRUE(FileManager::IsFileDownloaded(url)) << "the download still fills the cache";
}

}  // namespace
}  // namespace wobblo
