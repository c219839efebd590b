/*
 * Checks how the manager chooses a network, alternates page openings, keeps or drops the step to
 * run afterwards and reports readiness. The networks are fakes: a test sets their loaded flags,
 * asks the manager for an advertisement, and ends it with TestAdNetwork::Close or CloseEarly. What
 * was shown is read from the journal or the show counters, and the loader tells whether the
 * manager is still waiting. Most tests call Boot first, because the manager knows nothing of
 * connectivity before its first frame.
 */
#include "app/ads/AdsManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ads/TestAdNetwork.hpp"
#include "app/ui/UILoader.hpp"
#include "app/ui/UiTestSupport.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/net/Reachability.hpp"

using namespace engine;
using namespace wobblo;
using testsupport::TestAdNetwork;

namespace {

// Offers one kind of advertisement and not the other, so it must turn up in one list alone.
// VideoOnly is its counterpart.
class InterstitialOnly : public Component, public IInterestialAds {
public:
    void ShowInterestialAd() override {}
    bool IsInterestialReady() override { return false; }
};

class VideoOnly : public Component, public IRewardVideoAds {
public:
    void ShowRewardVideo() override {}
    bool IsRewardVideoReady() override { return false; }
};

class AdsManagerTest : public testsupport::AppUiTest {
protected:
    AdsManagerTest() { SceneManager::RegisterScene("MainMenu", [](Scene&) { SceneObject::Create("menu content"); }); }
    ~AdsManagerTest() override { Reachability::SetOverride(std::nullopt); }

    // Two networks, A before B, and the first frame, which takes the first connectivity sample.
    void Boot(bool online = true) {
        // Set before the frame below, because that frame takes the sample.
        Reachability::SetOverride(online);
        // Both networks write to the one journal, with entries such as "A.video", so the order
        // across networks can be checked.
        networks = testsupport::MakeManagerWithNetworks<AdsManager>({"A", "B"}, &journal);
        engine.RunFrame();
    }
    static AdsManager& Ads() { return AdsManager::Instance(); }
    static bool LoaderOn() { return UILoader::Instance()->isLoaderOn; }
    // A page opening: counts how often its step ran.
    void Open(int& opened) {
        // The step holds a reference to the caller's counter, which therefore has to outlive an
        // advertisement that is still up.
        Ads().ShowAdIfApplicable([&opened] { ++opened; });
    }

    std::vector<TestAdNetwork*> networks;
    std::vector<std::string> journal;
};

TEST_F(AdsManagerTest, NetworksAreCollectedByKindInHierarchyOrder) {
    SceneObject* root = SceneObject::Create("Ads");
    // The tree is built while inactive, so the manager collects its networks when the root is
    // activated, with all children in place.
    root->SetActive(false);
    auto* a = SceneObject::Create("A", root)->AddComponent<TestAdNetwork>();
    SceneObject* off = SceneObject::Create("Off", root);
    off->AddComponent<TestAdNetwork>();
    // An inactive network is left out of both lists.
    off->SetActive(false);
    SceneObject* b = SceneObject::Create("B", root);
    auto* interstitialOnly = b->AddComponent<InterstitialOnly>();
    // Sits one level deeper, under B, to show that the search goes below the direct children.
    auto* videoOnly = SceneObject::Create("C", b)->AddComponent<VideoOnly>();
    auto* ads = root->AddComponent<AdsManager>();
    root->SetActive(true);

    ASSERT_EQ(ads->interestialAds.size(), 2u);
    EXPECT_EQ(ads->interestialAds[0].Get(), a);
    EXPECT_EQ(ads->interestialAds[1].Get(), interstitialOnly);
    ASSERT_EQ(ads->rewardAds.size(), 2u);
    EXPECT_EQ(ads->rewardAds[0].Get(), a);
    EXPECT_EQ(ads->rewardAds[1].Get(), videoOnly);
    EXPECT_EQ(&AdsManager::Instance(), ads) << "a placed manager becomes the instance";
}

TEST_F(AdsManagerTest, TheFirstFrameTakesTheConnectivitySample) {
    Reachability::SetOverride(true);
    AdsManager& ads = AdsManager::Instance();
    EXPECT_FALSE(ads.NetAvailable()) << "not sampled before the first frame";
    engine.RunFrame();
    EXPECT_TRUE(ads.NetAvailable());
    EXPECT_EQ(CountLog("**************** Net working QXinternetTruenewstatusTrue"), 1);
}

// Each step is one page opening: the device's state, whether an interstitial is loaded, and
// whether an advertisement shows before the page opens.
TEST_F(AdsManagerTest, EverySecondOpeningThatCouldShowAnAdShowsIt) {
    struct Step {
        bool online;
        bool loaded;
        bool shows;
    };
    struct Scenario {
        const char* name;
        std::vector<Step> steps;
    };
    // In the last row opening 1 passes by, and opening 2 has nothing loaded and does not use up
    // the turn, so opening 3 shows. Opening 4 is again without an advertisement and opening 5
    // starts a new pair. Being offline leaves the turn untouched in the same way.
    const std::vector<Scenario> scenarios = {
        {"online and loaded", {{true, true, false}, {true, true, true}, {true, true, false}, {true, true, true}, {true, true, false}}},
        {"offline for two, then online", {{false, true, false}, {false, true, false}, {true, true, false}, {true, true, true}}},
        {"nothing loaded in between", {{true, true, false}, {true, false, false}, {true, true, true}, {true, false, false}, {true, true, false}}},
    };
    Boot();
    TestAdNetwork& network = *networks[0];
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // The scenarios share one manager, so the alternation is set back to its start for each.
        Ads().callerCount = 0;
        for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
            const Step& step = scenario.steps[i];
            SCOPED_TRACE(i + 1);
            Reachability::SetOverride(step.online);
            // The override changes what the device would answer, and this call tells the manager,
            // which does not look again by itself.
            Ads().HandleStatusChangedDelegate(step.online);
            network.interstitialLoaded = step.loaded;
            // The network's counter runs on through all scenarios, so the difference is what
            // belongs to this step.
            const int showsBefore = network.interstitialShows;
            int opened = 0;
            Open(opened);
            EXPECT_EQ(network.interstitialShows - showsBefore, step.shows ? 1 : 0);
            EXPECT_EQ(opened, step.shows ? 0 : 1) << "the page waits only for a showing advertisement";
            EXPECT_EQ(LoaderOn(), step.shows);
            if (step.shows) {
                TestAdNetwork::Close();
                EXPECT_EQ(opened, 1) << "the page opens once the advertisement has closed";
                EXPECT_FALSE(LoaderOn());
            }
        }
    }
}

TEST_F(AdsManagerTest, StartedOfflineEveryPageOpensAtOnceForTheRestOfTheRun) {
    Boot(false);
    networks[0]->interstitialLoaded = true;
    // The device comes online after the manager took its sample. Five seconds of frames follow to
    // show that the manager does not notice.
    Reachability::SetOverride(true);
    engine.RunForSeconds(5);
    int opened = 0;
    for (int i = 0; i < 5; ++i) Open(opened);
    EXPECT_EQ(opened, 5);
    EXPECT_EQ(networks[0]->interstitialShows, 0);
    EXPECT_FALSE(Ads().NetAvailable()) << "nothing samples the device again without an advertisement";
    EXPECT_EQ(CountLog("**************** Net notworking QXinternetFalsenewstatusFalse"), 1);
}

TEST_F(AdsManagerTest, IsAdApplicableSharesTheAlternation) {
    Boot();
    std::vector<bool> answers;
    std::vector<int> counter;
    for (int i = 0; i < 4; ++i) {
        // Asking counts as an opening, even though nothing is shown.
        answers.push_back(Ads().IsAdApplicable());
        counter.push_back(Ads().callerCount);
    }
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(counter, (std::vector<int>{1, 0, 1, 0})) << "the counter never grows past 1";

    networks[0]->interstitialLoaded = true;
    // This fifth question takes the counter to 1, so the single opening below is the second of its
    // pair and shows the advertisement.
    EXPECT_FALSE(Ads().IsAdApplicable());
    int opened = 0;
    Open(opened);
    EXPECT_EQ(networks[0]->interstitialShows, 1);
}

TEST_F(AdsManagerTest, TheFirstReadyNetworkInOrderShows) {
    Boot();
    networks[1]->interstitialLoaded = true;
    networks[1]->videoLoaded = true;
    // A null step is accepted: the advertisement shows and nothing runs after it.
    Ads().ShowInterestial(nullptr);
    Ads().ShowRewardVideo(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"B.interstitial", "B.video"}));

    // A destroyed network counts as absent, whatever it last said.
    networks[0]->interstitialLoaded = true;
    // The network goes away while it still says that it is loaded. Its pointer in networks must
    // not be used after this.
    DestroyImmediate(&networks[0]->GetSceneObject());
    journal.clear();
    Ads().ShowInterestial(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"B.interstitial"}));
}

TEST_F(AdsManagerTest, WithNothingLoadedTheStepWaitsForTheNextClose) {
    Boot();
    int dropped = 0;
    int kept = 0;
    Ads().ShowInterestial([&dropped] { ++dropped; });
    Ads().ShowInterestial([&kept] { ++kept; });
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(LoaderOn());
    // No advertisement is up here; the close stands for that of a later one and releases the step
    // that was kept.
    TestAdNetwork::Close();
    EXPECT_EQ(dropped, 0) << "a newer step replaces a pending one";
    EXPECT_EQ(kept, 1);
    TestAdNetwork::Close();
    EXPECT_EQ(kept, 1) << "a step runs once";
}

TEST_F(AdsManagerTest, ShowAdPrefersAVideoOnlyWhenAskedAndDropsTheStepWhenNothingIsReady) {
    struct Case {
        bool online;
        bool interstitial;
        bool video;
        bool preferVideo;
        const char* shown;  // empty: nothing shows
    };
    const Case cases[] = {
        {true, true, true, true, "A.video"},
        {true, true, true, false, "A.interstitial"},
        {true, true, false, true, "A.interstitial"},
        {true, false, true, false, ""},  // ready, but only a video, and an interstitial was asked for
        {true, false, false, true, ""},
        {false, true, true, true, ""},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.online << c.interstitial << c.video << c.preferVideo);
        Ads().SetNetAvailable(c.online);
        networks[0]->interstitialLoaded = c.interstitial;
        networks[0]->videoLoaded = c.video;
        journal.clear();
        int completed = 0;
        Ads().ShowAd([&completed] { ++completed; }, c.preferVideo);
        EXPECT_EQ(journal, c.shown[0] ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
        // Runs a step that is still pending, also where nothing was shown, so that none is left
        // over for the next case.
        TestAdNetwork::Close();
        const bool ready = c.online && (c.interstitial || c.video);
        EXPECT_EQ(completed, ready ? 1 : 0) << "without a ready advertisement the step is dropped";
    }
}

TEST_F(AdsManagerTest, AnAdThatEndsBadlyRemovesTheLoaderButNeverRunsTheStep) {
    Boot();
    networks[0]->interstitialLoaded = true;
    networks[0]->videoLoaded = true;

    int completed = 0;
    Ads().ShowRewardVideo([&completed] { ++completed; });
    EXPECT_TRUE(LoaderOn());
    // The loader goes, but the step of a video that was not watched to its end is dropped.
    TestAdNetwork::CloseEarly();
    EXPECT_FALSE(LoaderOn());

    int opened = 0;
    Open(opened);
    // The first opening ran its step at once, and this one puts the advertisement up. That is why
    // opened ends at 1 and not 0.
    Open(opened);
    ASSERT_TRUE(LoaderOn());
    // Loading the scene takes the page away while the advertisement is still up, so its close has
    // no step left to run.
    SceneManager::LoadScene("MainMenu");
    engine.RunFrame();
    TestAdNetwork::Close();
    EXPECT_FALSE(LoaderOn());
    // Checked after the second close as well, so the step of the early video was not merely
    // postponed.
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(opened, 1) << "a scene load while the advertisement is up drops the page's step";
}

TEST_F(AdsManagerTest, AStepMayAskForTheNextAdvertisement) {
    Boot();
    networks[0]->interstitialLoaded = true;
    int second = 0;
    // The inner step is registered while the outer one is running. A manager that cleared its
    // pending step after running it would lose the inner one.
    Ads().ShowInterestial([&second] { Ads().ShowInterestial([&second] { ++second; }); });
    TestAdNetwork::Close();
    EXPECT_TRUE(LoaderOn());
    TestAdNetwork::Close();
    EXPECT_EQ(second, 1);
}

TEST_F(AdsManagerTest, ClosingAnAdvertisementSamplesConnectivityAgain) {
    Boot();
    networks[0]->interstitialLoaded = true;
    Ads().ShowInterestial(nullptr);
    // Changed while the advertisement is up, so the close is the one thing that can tell the
    // manager.
    Reachability::SetOverride(false);
    TestAdNetwork::Close();
    EXPECT_FALSE(Ads().NetAvailable());
    EXPECT_EQ(CountLog("**************** Net notworking QXinternetFalsenewstatusFalse"), 1);
}

TEST_F(AdsManagerTest, ANewAdReadyListenerHearsTheCurrentStateAtOnce) {
    struct Case {
        bool online;
        bool interstitial;
        bool video;
        bool heard;
    };
    const Case cases[] = {
        {true, true, false, true},
        {true, false, true, true},
        {true, false, false, false},
        {false, true, true, false},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.online << c.interstitial << c.video);
        // Written directly, not through SetNetAvailable, which would also report to listeners or
        // restart the poll.
        Ads().netAvailable = c.online;
        // The second network is the one that varies, so a check of the first alone would fail
        // these cases.
        networks[1]->interstitialLoaded = c.interstitial;
        networks[1]->videoLoaded = c.video;
        std::vector<bool> heard;
        // The answer comes during this call. The listener is removed straight away because it
        // refers to a vector that ends with this case.
        const auto id = Ads().AddAdReadyListener([&heard](bool ready) { heard.push_back(ready); });
        Ads().RemoveAdReadyListener(id);
        EXPECT_EQ(heard, std::vector<bool>{c.heard});
    }
}

TEST_F(AdsManagerTest, TheReadinessPollChecksEverySecondUntilSomethingIsReady) {
    Boot();
    std::vector<bool> heard;
    Ads().AddAdReadyListener([&heard](bool ready) { heard.push_back(ready); }, this);
    ASSERT_EQ(heard, std::vector<bool>{false});

    // No time limit: it still polls long after the first frame's sample started it.
    engine.RunForSeconds(30.5);
    networks[0]->interstitialLoaded = true;
    engine.RunForSeconds(0.4);
    EXPECT_EQ(heard.size(), 1u) << "the next check is on the whole second";
    engine.RunForSeconds(0.2);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    engine.RunForSeconds(5);
    EXPECT_EQ(heard.size(), 2u) << "the poll ends once it has reported";
}

TEST_F(AdsManagerTest, GoingOnlineRestartsThePollAndGoingOfflineIsReportedAtOnce) {
    Boot();
    networks[0]->interstitialLoaded = true;
    std::vector<bool> heard;
    Ads().AddAdReadyListener([&heard](bool ready) { heard.push_back(ready); }, this);
    // Drops the answer given on adding the listener, so that the list holds just what the poll and
    // the state changes report.
    heard.clear();

    engine.RunForSeconds(0.5);
    // Comes half a second into the first poll, which would have reported at 1.0. The restarted one
    // reports at 1.5, so there is silence at 1.4 and one report at 1.6.
    Ads().SetNetAvailable(true);
    engine.RunForSeconds(0.9);
    EXPECT_TRUE(heard.empty()) << "the earlier poll was replaced, not joined";
    engine.RunForSeconds(0.2);
    EXPECT_EQ(heard, std::vector<bool>{true});

    Ads().SetNetAvailable(false);
    // Read without running a frame, so the offline report came from within the call.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    // Removes by the owner given when the listener was added, so no id is needed, and the offline
    // call below no longer reaches it.
    Ads().RemoveAdReadyListeners(this);
    Ads().SetNetAvailable(false);
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
