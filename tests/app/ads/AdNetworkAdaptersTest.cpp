/*
 * Runs the ad network adapters in the engine against a local nginx and judges them by the server's
 * access log, the program's log lines and the AdScreen objects present. A test puts its flags and
 * settings in place, calls Boot with the adapter names, and steps frames until something is ready.
 * OpenTwoPages then asks for a page twice; `opened` counts the pages whose step has run, which
 * tells a page held back by an advertisement from one let through. The fixture works through
 * process-wide settings, so it clears them at both ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Registration.hpp"
#include "app/ads/AdLinkGate.hpp"
#include "app/ads/AdsManager.hpp"
#include "app/ads/BannerAdsManager.hpp"
#include "app/ads/MyAdEx.hpp"
#include "app/ads/MyReadAdEx.hpp"
#include "app/ads/MyReadAdEx.hpp"
#include "app/core/ContentServer.hpp"
#include "app/scenes/SampleSite.hpp"
#include "app/scenes/Scenes.hpp"
#include "app/services/AnalyticsManager.hpp"
#include "app/services/RemoteFlagsManager.hpp"
#include "app/ui/BackPressController.hpp"
#include "app/ui/HardwareInputManager.hpp"
#include "app/ui/UILoader.hpp"
#include "app/ui/UIPopupBox.hpp"
#include "engine/ads/AdScreen.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Application.hpp"
#include "engine/net/Reachability.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/services/RemoteSettings.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/services/ServiceTestSupport.hpp"
#include "support/NginxServer.hpp"

namespace {

using namespace wobblo;
using testsupport::NginxServer;

// The five adapters over the simulated networks, against nginx serving the sample site's house
// advertisements.
class AdNetworkAdaptersTest : public testsupport::ServiceTest {
protected:
    // The server must be started before the sample site is written for its origin and before that
    // origin goes into the settings. Reachability is forced on, so the result does not depend on
    // the machine's own network.
    AdNetworkAdaptersTest() {
        engine::Settings::Clear();
        engine::Screen::Set(1920, 1080, 96);
        RegisterTemplates();
        engine::Reachability::SetOverride(true);
        engine::SceneManager::RegisterScene("Next", [](engine::Scene&) { engine::SceneObject::Create("Thing"); });
        server = std::make_unique<NginxServer>();
        EXPECT_TRUE(server->Start()) << server->LastError();
        testsupport::PrepareSampleSite(server->Root(), server->Origin());
        engine::Settings::Override("ad_origin", server->Origin());
    }
    // The override and the settings are static and would otherwise carry over into the next test.
    ~AdNetworkAdaptersTest() override {
        engine::Reachability::SetOverride(std::nullopt);
        engine::Settings::Clear();
    }

    // The list of networks has to be in the settings before AddAdNetworks runs. For the same
    // reason a test that changes a flag or the ad origin does so before calling Boot.
    void Boot(const std::string& networks) {
        engine::Settings::Override("ad_networks", networks);
        scenes::AddAdNetworks();
        engine.RunFrame();
    }
    static AdsManager& Ads() { return AdsManager::Instance(); }
    static bool LoaderOn() { return UILoader::Instance()->isLoaderOn; }
    // The advertisement on screen, or null when there is none; with several it is simply the first
    // one found.
    static engine::AdScreen* Screen() {
        auto screens = engine::Engine::Current().FindObjectsByType<engine::AdScreen>();
        return screens.empty() ? nullptr : screens.front();
    }
    // Turns seconds into frames at 60 a second, rounded to the nearest: 0.1 gives 6 frames and 5.1
    // gives 306.
    void RunSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) engine.RunFrame();
    }
    // Waits out the close button and taps it.
    void CloseAfter(float seconds) {
        RunSeconds(seconds);
        ASSERT_NE(Screen(), nullptr);
        Screen()->RequestClose();
    }
    // Counts fetches of one advertisement document; "video" stands for /zp/ads/video.json.
    // Creatives are not included.
    int Requests(const char* document) const { return server->CountRequests(std::string("/zp/ads/") + document + ".json"); }
    // Both page openings of a pair: the first passes the advertisement by, the second shows it.
    void OpenTwoPages() {
        Ads().ShowAdIfApplicable([this] { ++opened; });
        Ads().ShowAdIfApplicable([this] { ++opened; });
    }

    std::unique_ptr<NginxServer> server;
    // Goes up when a page's step runs. After OpenTwoPages it is 1 while an advertisement holds the
    // second page, and 2 when nothing was shown.
    int opened = 0;
};

TEST_F(AdNetworkAdaptersTest, EveryAdapterLoadsAndEveryRequestIsChildDirectedWithRatingG) {
    Boot("MyAdEx,MyReadAdEx,MyAppodealAds,MyKidoz,MySuperawesomeAds");
    // The three kinds load independently, so the wait covers each interstitial, each banner and a
    // reward video before anything is counted.
    ASSERT_TRUE(RunUntil([] {
        for (const auto& network : Ads().interestialAds)
            if (!network->IsInterestialReady()) return false;
        for (const auto& network : BannerAdsManager::Instance().bannerAds)
            if (!network->isAdReady()) return false;
        return Ads().IsRewardVideoReady();
    }));
    // Not each network offers each kind: 5 interstitials, 2 reward videos and 4 banners make the
    // eleven advertisements counted at the end.
    EXPECT_EQ(Ads().interestialAds.size(), 5u);
    EXPECT_EQ(Ads().rewardAds.size(), 2u);
    EXPECT_EQ(BannerAdsManager::Instance().bannerAds.size(), 4u);
    // Waits for the fourth banner picture, so that the access log is read with the banner
    // creatives in it.
    ASSERT_TRUE(server->WaitForRequests("/zp/ads/house-banner.png", 4));
    int adRequests = 0;
    for (const auto& entry : server->AccessLog()) {
        // Other files the server may have handed out carry no advertisement parameters and are
        // left out of the check.
        if (!entry.path.starts_with("/zp/ads/")) continue;
        ++adRequests;
        EXPECT_EQ(entry.status, 200) << entry.target;
        EXPECT_NE(entry.target.find("tag_for_child_directed_treatment=1"), std::string::npos) << entry.target;
        EXPECT_NE(entry.target.find("max_ad_content_rating=G"), std::string::npos) << entry.target;
    }
    // Eleven documents and eleven creatives make at least 22 requests; more are accepted.
    EXPECT_GE(adRequests, 2 * 11) << "a document and a creative for each of the eleven advertisements";
}

TEST_F(AdNetworkAdaptersTest, TheFirstGoogleAdapterSwitchedOffNeverLoadsAndItsBannerOnlyLogs) {
    // Set before Boot, so that the adapter finds itself switched off when it starts.
    RemoteFlagsManager::SHOW_ADEX_ADS() = false;
    Boot("MyAdEx");
    RunSeconds(3);
    // The whole access log is empty, not just its advertisement part: three seconds passed without
    // one request of any sort.
    EXPECT_EQ(server->AccessLog().size(), 0u);
    // The switched-off adapter still exists in the scene; being off shows in its two readiness
    // answers.
    auto* adapter = engine::Engine::Current().FindObjectsByType<MyAdEx>().front();
    EXPECT_FALSE(adapter->IsInterestialReady());
    EXPECT_FALSE(adapter->isAdReady());
    // Called on the adapter directly, because a banner that is not ready gives the manager no
    // reason to choose it.
    adapter->ShowBannerAd(BannerPos::BOTTOM);
    adapter->DestroyBannerAd();
    EXPECT_EQ(CountLog("[Ads] adex::banner::Showing ads"), 1);
    EXPECT_EQ(CountLog("[Ads] adex::banner::Hide ads"), 1);
    EXPECT_EQ(CountLog("[Ads] adex::banner::requesting ads"), 1);
    EXPECT_EQ(CountLog("adex requesting ads"), 1);
    EXPECT_EQ(CountLog("adex interstitial is null"), 0);
    OpenTwoPages();
    EXPECT_EQ(opened, 2) << "nothing is ready, so every page opens at once";
    EXPECT_EQ(Screen(), nullptr);
}

// The first page opens at once and the second waits behind the interstitial. Closing it must not
// run the waiting step immediately, and the same delayed step brings the second ad request.
TEST_F(AdNetworkAdaptersTest, MyAdExRequestsAFreshInterstitialAndRunsTheStepTwoTenthsAfterTheClose) {
    Boot("MyAdEx");
    ASSERT_TRUE(RunUntil([] { return Ads().IsInterestialReady(); }));
    OpenTwoPages();
    EXPECT_EQ(opened, 1);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_TRUE(LoaderOn());
    CloseAfter(5.1f);
    // This run and the next check either side of the 0.2 second mark: 6 frames after the close is
    // 0.1 seconds, and 9 more make 0.25.
    RunSeconds(0.1f);
    EXPECT_EQ(opened, 1) << "not before 0.2 seconds";
    EXPECT_EQ(CountLog("adex requesting ads"), 1);
    RunSeconds(0.15f);
    EXPECT_EQ(opened, 2);
    EXPECT_FALSE(LoaderOn());
    // One request from the start and one after the close; until then the count was still 1.
    EXPECT_EQ(CountLog("adex requesting ads"), 2);
    EXPECT_EQ(CountLog("adex insterstitial is not null"), 1);
    ASSERT_TRUE(RunUntil([] { return Ads().IsInterestialReady(); }));
    EXPECT_EQ(Requests("interstitial"), 2);
    const auto events = engine::AnalyticsClient::ReadEvents(AnalyticsManager::AppEventsFile());
    // One event for the one interstitial shown, although two pages were opened.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "ad_adex_int");
}

// After its single interstitial the adapter has nothing more to offer, so the next pair of pages
// opens straight away and `opened` goes from 2 to 4.
TEST_F(AdNetworkAdaptersTest, MyReadAdExShowsOneInterstitialPerRun) {
    Boot("MyReadAdEx");
    ASSERT_TRUE(RunUntil([] { return Ads().IsInterestialReady(); }));
    OpenTwoPages();
    CloseAfter(5.1f);
    RunSeconds(0.25f);
    EXPECT_EQ(opened, 2);
    // Leaves time for a reload to finish, so that "not ready" means none was asked for and not
    // that one is still on its way.
    RunSeconds(3);
    EXPECT_FALSE(Ads().IsInterestialReady());
    OpenTwoPages();
    EXPECT_EQ(opened, 4);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(Requests("interstitial"), 1);
    for (const char* line : {"[ReadAdEx] :: init", "HandleAdLoaded event received", "HandleAdOpened event received",
                             "HandleAdClosed event received", "read_adex After load insterstitial "})
        EXPECT_EQ(CountLog(line), 1) << line;
    // This adapter's event is read from the engine events file, whereas the one from MyAdEx is in
    // the app events file.
    const auto events = engine::AnalyticsClient::ReadEvents(AnalyticsManager::EngineEventsFile());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "read_ad");
}

TEST_F(AdNetworkAdaptersTest, MyReadAdExTakesItsUnitsFromTheSynchronisedRemoteSettingsForLaterRequests) {
    server->WriteFile("flags.json", R"({"read_adex_ban_id": "remote-banner", "read_adex_int_id": "remote-inter",
                                        "ReadADex_should_show_child_ads": true})");
    Boot("MyReadAdEx");
    // Started after Boot, so the adapter's first requests go out with its built-in units and the
    // remote ones arrive later.
    engine::RemoteSettings::Start(server->Url("/flags.json"), dataFolder / "remote.json");
    // Both must have happened, in whichever order: the first interstitial loaded and the settings
    // synchronised.
    ASSERT_TRUE(RunUntil([this] { return CountLog("HandleAdLoaded event received") == 1 && engine::RemoteSettings::IsSynchronised(); }));
    RunSeconds(0.1f);
    EXPECT_EQ(CountLog("interstitial read_adex id :- remote-inter--banner read_adex id :- remote-banner"), 1);
    EXPECT_TRUE(MyReadAdEx::shouldShowChildAds);
    // What was asked for before the synchronisation keeps its unit.
    for (const auto& entry : server->AccessLog()) {
        if (entry.path == "/zp/ads/interstitial.json") {
            EXPECT_NE(entry.target.find("unit=house-read-interstitial"), std::string::npos);
        }
        if (entry.path == "/zp/ads/banner.json") {
            EXPECT_NE(entry.target.find("unit=house-read-banner"), std::string::npos);
        }
    }
    // Still one request each: the new ids are taken over without causing a fetch by themselves.
    EXPECT_EQ(Requests("interstitial"), 1);
    EXPECT_EQ(Requests("banner"), 1);
}

// One network per run: the managers are made once per run.
struct KidsNetwork {
    // Serves both as the value for Boot and as the suffix of the test's name.
    const char* name;
    // SuperAwesome's video closes by itself at its end; Kidoz waits for its close button.
    bool closesAtEnd;
};

class KidsNetworkTest : public AdNetworkAdaptersTest, public testing::WithParamInterface<KidsNetwork> {};

TEST_P(KidsNetworkTest, PlaysItsVideoWhenAskedForAnInterstitialWithBothLoaded) {
    Boot(GetParam().name);
    ASSERT_TRUE(RunUntil([] { return Ads().IsInterestialReady(); }));
    // Readiness may come from the picture or the video alone. The extra three seconds let the
    // other load too, so that there is a real choice between them.
    RunSeconds(3);
    OpenTwoPages();
    ASSERT_NE(Screen(), nullptr);
    // The name of the screen's object tells which of the two was picked.
    EXPECT_NE(Screen()->GetSceneObject().GetName().find("video"), std::string::npos) << Screen()->GetSceneObject().GetName();
    if (GetParam().closesAtEnd) {
        // No close is requested here: the screen has to be gone by itself once the video has run
        // out.
        RunSeconds(10.1f);
    } else {
        CloseAfter(10.1f);
    }
    RunSeconds(0.1f);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(opened, 2) << "a watched video opens the page";
    EXPECT_FALSE(LoaderOn());
}

INSTANTIATE_TEST_SUITE_P(Networks, KidsNetworkTest,
                         testing::Values(KidsNetwork{"MyKidoz", false}, KidsNetwork{"MySuperawesomeAds", true}),
                         [](const testing::TestParamInfo<KidsNetwork>& testCase) { return std::string(testCase.param.name); });

TEST_F(AdNetworkAdaptersTest, AnAppodealVideoClosedEarlyRemovesTheLoaderAndThePageDoesNotOpen) {
    Boot("MyAppodealAds");
    ASSERT_TRUE(RunUntil([] { return Ads().IsRewardVideoReady(); }));
    // Asks for the video directly, so it shows at the first call instead of passing one page by.
    Ads().ShowRewardVideo([this] { ++opened; });
    EXPECT_TRUE(LoaderOn());
    // Closed at 6 seconds, well short of the 10.1 that the children's networks' test gives a video
    // to finish.
    CloseAfter(6);
    // 3 frames after the close, 0.05 seconds, the loader is still up; 6 more bring it to 0.15,
    // past the delay.
    RunSeconds(0.05f);
    EXPECT_TRUE(LoaderOn()) << "the library's close comes 0.1 seconds later";
    RunSeconds(0.1f);
    EXPECT_FALSE(LoaderOn());
    // A video that was not watched to its end earns nothing, so the step is never run.
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(CountLog("Rewarded Video closed, isFinished : False"), 1);
    // The library caches the next one by itself.
    ASSERT_TRUE(RunUntil([] { return Ads().IsRewardVideoReady(); }));
    // One request for the video that was shown and one for its successor.
    EXPECT_EQ(Requests("video"), 2);
}

TEST_F(AdNetworkAdaptersTest, ASceneLoadWhileAnAdvertisementIsUpDropsTheStepAndTheCloseStillEndsTheLoader) {
    Boot("MyAdEx");
    ASSERT_TRUE(RunUntil([] { return Ads().IsInterestialReady(); }));
    OpenTwoPages();
    ASSERT_NE(Screen(), nullptr);
    // The page's waiting step belongs to the scene being left, while the advertisement does not.
    engine::SceneManager::LoadScene("Next");
    RunSeconds(1);
    ASSERT_NE(Screen(), nullptr) << "the advertisement outlives the scene";
    // With the second already run this makes 5.2 seconds on screen, in line with the 5.1 the other
    // interstitial tests wait.
    CloseAfter(4.2f);
    RunSeconds(0.3f);
    EXPECT_EQ(opened, 1) << "the step of the page was dropped with the scene";
    // Matters although the step is gone: a loader left on would cover the new scene.
    EXPECT_FALSE(LoaderOn());
}

class FailingAdServerTest : public AdNetworkAdaptersTest, public testing::WithParamInterface<const char*> {};

TEST_P(FailingAdServerTest, LeavesNothingToShowAndEveryPageOpensAtOnce) {
    // Two ways to fail: "down" points at a free port where nothing listens, so the connection is
    // refused, and "missing" at a path of the running server that has no documents.
    const std::string origin = std::string(GetParam()) == "down" ? "http://127.0.0.1:" + std::to_string(testsupport::FreeLoopbackPort())
                                                                 : server->Url("/nothing-here");
    // Replaces the origin set by the fixture and has to come before Boot, when the adapters start
    // asking.
    engine::Settings::Override("ad_origin", origin);
    Boot("MyAdEx,MyReadAdEx,MyAppodealAds,MyKidoz,MySuperawesomeAds");
    // A second failure line proves a repeated request and also gives the other adapters time to
    // fail.
    ASSERT_TRUE(RunUntil([this] { return CountLog("#############################Inten failed#######################") >= 2; }))
        << "Kidoz asks again after every failure";
    EXPECT_FALSE(Ads().IsInterestialReady());
    OpenTwoPages();
    OpenTwoPages();
    // Two pairs make four pages, and not one was held back.
    EXPECT_EQ(opened, 4);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(CountLog("Interstitial failed"), 1) << "Appodeal does not ask again";
    EXPECT_EQ(CountLog("adex requesting ads"), 1) << "nor do the Google adapters";
}

INSTANTIATE_TEST_SUITE_P(Servers, FailingAdServerTest, testing::Values("down", "missing"),
                         [](const testing::TestParamInfo<const char*>& testCase) { return std::string(testCase.param); });

TEST_F(AdNetworkAdaptersTest, TheSettingChoosesTheAdaptersAndTheirOrder) {
    // The middle name matches no adapter. It must be logged and skipped without disturbing the
    // ones around it.
    Boot("MyKidoz,NoSuchNetwork,MyAdEx");
    std::vector<std::string> names;
    for (engine::SceneObject* child : Ads().GetSceneObject().GetChildren()) names.push_back(child->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"MyKidoz", "MyAdEx"}));
    ASSERT_EQ(Ads().interestialAds.size(), 2u);
    // The list holds interface pointers; the cast crosses over to the Component side of the same
    // object, which knows its scene object.
    EXPECT_EQ(dynamic_cast<engine::Component*>(Ads().interestialAds[0].Get())->GetSceneObject().GetName(), "MyKidoz");
    EXPECT_TRUE(Logged("There is no ad network adapter 'NoSuchNetwork'"));
}

TEST_F(AdNetworkAdaptersTest, BannersSitWhereEachNetworkPutsThemAndOnlyOneIsOnScreen) {
    Boot("MyAppodealAds,MySuperawesomeAds,MyAdEx");
    auto& banners = BannerAdsManager::Instance();
    ASSERT_TRUE(RunUntil([&] {
        return std::all_of(banners.bannerAds.begin(), banners.bannerAds.end(), [](const auto& b) { return b->isAdReady(); });
    }));
    // Gives one entry per advertisement screen, 1 for a banner anchored at the top and 0 at the
    // bottom. Comparing it with a list of one value therefore checks the position and that no
    // second banner is up.
    auto bannerTops = [] {
        std::vector<float> tops;
        for (auto* screen : engine::Engine::Current().FindObjectsByType<engine::AdScreen>())
            tops.push_back(screen->GetSceneObject().Find("AdBanner")->GetComponent<engine::RectTransform>()->anchorMin.y);
        return tops;
    };
    struct Case {
        // An index into bannerAds, which follows the order of the names given to Boot: 0 is
        // MyAppodealAds, 1 MySuperawesomeAds, 2 MyAdEx.
        std::size_t network;
        BannerPos pos;
        float expected;
    };
    // MySuperawesomeAds is asked for the top and still expected at the bottom; the other two go
    // where they are told.
    for (const Case& c : {Case{0, BannerPos::TOP, 1}, Case{0, BannerPos::BOTTOM, 0}, Case{1, BannerPos::TOP, 0},
                          Case{2, BannerPos::TOP, 1}, Case{2, BannerPos::BOTTOM, 0}}) {
        // Takes down the previous case's banner, so the list read below holds this one's alone.
        banners.DestroyBannerAd();
        banners.bannerAds[c.network]->ShowBannerAd(c.pos);
        RunSeconds(0.1f);
        EXPECT_EQ(bannerTops(), std::vector<float>{c.expected}) << c.network;
    }
    // The manager shows the first network that has one, at the bottom.
    banners.ShowBannerAd(BannerPos::BOTTOM);
    RunSeconds(0.1f);
    EXPECT_EQ(bannerTops(), std::vector<float>{0});
    EXPECT_GE(CountLog("Banner opened"), 1);
}

TEST_F(AdNetworkAdaptersTest, ATapOnACreativeOpensItsLinkOnlyAfterTheParentalGate) {
    std::vector<std::string> openedUrls;
    // Records the address instead of handing it to the system; returning true reports it as
    // opened.
    engine::Application::SetUrlOpener([&openedUrls](const std::string& url) {
        openedUrls.push_back(url);
        return true;
    });
    int gateAsked = 0;
    bool gatePasses = false;
    // The middle of the 1920 by 1080 screen set in the constructor. Press and release fall in
    // separate frames, as with a real tap.
    auto tapTheMiddle = [this] {
        engine::Input::PushMouseMove({960, 540});
        engine::Input::PushMouseButton(0, true, {960, 540});
        engine.RunFrame();
        engine::Input::PushMouseButton(0, false, {960, 540});
        RunSeconds(0.1f);
    };
    Boot("MyAdEx");
    ASSERT_TRUE(RunUntil([] { return Ads().IsInterestialReady(); }));
    OpenTwoPages();
    ASSERT_NE(Screen(), nullptr);

    // No gate yet: nothing opens.
    tapTheMiddle();
    EXPECT_EQ(CountLog("Advertisement link not opened: it waits for the parental gate"), 1);
    AdLinkGate::PassParentalGate = [&](std::function<void()> passed, std::function<void()> left, int) {
        ++gateAsked;
        if (gatePasses) passed();
        left();
    };
    tapTheMiddle();
    gatePasses = true;
    tapTheMiddle();
    // Both hooks are static and hold references to this test's locals, so they must be taken out
    // before it returns.
    AdLinkGate::PassParentalGate = nullptr;
    engine::Application::SetUrlOpener(nullptr);
    // Three taps but two questions: the first came before there was a gate. Only the third got
    // through, hence a single address.
    EXPECT_EQ(gateAsked, 2);
    EXPECT_EQ(openedUrls, std::vector<std::string>{"https://play.google.com/store/apps/details?id=org.wobblo.colouring"});
    EXPECT_NE(Screen(), nullptr) << "a tap on the picture does not close the advertisement";
}

TEST_F(AdNetworkAdaptersTest, TheBackKeyBelongsToTheAdvertisementWhileItIsUp) {
    // Input state is shared by the process; it is cleared here and again at the end so that no key
    // carries over between tests.
    engine::Input::Reset();
    HardwareInputManager::Instance();
    engine::SceneObject::Create("Menu")->AddComponent<BackPressController>();
    auto pressBack = [this] {
        engine::Input::PushKey(engine::KeyCode::Escape, true);
        engine.RunFrame();
        engine::Input::PushKey(engine::KeyCode::Escape, false);
        engine.RunFrame();
    };
    // The popup may not have been created yet, which counts as not asked.
    auto asked = [] { return UIPopupBox::Instance() != nullptr && UIPopupBox::Instance()->IsPanelActive; };
    Boot("MyAdEx");
    ASSERT_TRUE(RunUntil([] { return Ads().IsInterestialReady(); }));
    OpenTwoPages();
    RunSeconds(1);
    // About one second after the advertisement appeared, so this press must be swallowed without
    // closing it.
    pressBack();
    RunSeconds(0.5f);
    EXPECT_NE(Screen(), nullptr) << "too early to close";
    EXPECT_FALSE(asked()) << "the menu behind it did not hear the key";
    // Brings the time on screen past 5.5 seconds, when a press of the key is allowed to close it.
    RunSeconds(4);
    pressBack();
    RunSeconds(0.5f);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(opened, 2) << "one completion, the page opens";
    EXPECT_FALSE(asked()) << "the press that closed it is the advertisement's too";
    pressBack();
    RunSeconds(0.5f);
    EXPECT_TRUE(asked()) << "afterwards the key is the menu's again";
    engine::Input::Reset();
}

}  // namespace
