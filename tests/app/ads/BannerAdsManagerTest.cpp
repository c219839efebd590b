/*
 * Checks which ad networks the banner manager destroys and shows, and in which order. The fixture
 * builds networks A, B and C under one manager and gives them one shared journal, so a test
 * compares the exact sequence of calls across the networks with a list. The manager is reached
 * through its singleton, and networks[0] to networks[2] stand for A to C.
 */
#include "app/ads/BannerAdsManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ads/TestAdNetwork.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;
using namespace wobblo;
using testsupport::TestAdNetwork;

namespace {

class BannerAdsManagerTest : public testsupport::EngineTest {
protected:
    // Runs in the constructor body because `journal` must already exist when the networks take its
    // address.
    BannerAdsManagerTest() { networks = testsupport::MakeManagerWithNetworks<BannerAdsManager>({"A", "B", "C"}, &journal); }
    static BannerAdsManager& Banners() { return BannerAdsManager::Instance(); }

    std::vector<TestAdNetwork*> networks;
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(BannerAdsManagerTest, EveryBannerGoesThenTheFirstLoadedNetworkShowsAtThePosition) {
    struct Case {
        std::vector<bool> loaded;
        BannerPos pos;
        Journal expected;
    };
    // The last row expects an empty journal: with nothing loaded the manager does not even
    // destroy, so a banner already up is left alone.
    const Case cases[] = {
        {{false, true, false}, BannerPos::BOTTOM, {"A.destroy", "B.destroy", "C.destroy", "B.show BOTTOM"}},
        {{true, true, true}, BannerPos::TOP, {"A.destroy", "B.destroy", "C.destroy", "A.show TOP"}},
        {{false, false, true}, BannerPos::TOP, {"A.destroy", "B.destroy", "C.destroy", "C.show TOP"}},
        {{false, false, false}, BannerPos::BOTTOM, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loaded[0] << c.loaded[1] << c.loaded[2]);
        for (std::size_t i = 0; i < networks.size(); ++i) networks[i]->bannerLoaded = c.loaded[i];
        journal.clear();
        Banners().ShowBannerAd(c.pos);
        EXPECT_EQ(journal, c.expected);
    }
}

TEST_F(BannerAdsManagerTest, OnlyOneBannerStaysOnScreen) {
    Banners().OnBannerReady(networks[1]);
    EXPECT_EQ(journal, (Journal{"A.destroy", "C.destroy"})) << "the network whose banner came up keeps it";

    journal.clear();
    Banners().DestroyBannerAd();
    EXPECT_EQ(journal, (Journal{"A.destroy", "B.destroy", "C.destroy"}));
}

TEST_F(BannerAdsManagerTest, ADestroyedNetworkIsLeftOut) {
    networks[0]->bannerLoaded = true;
    networks[1]->bannerLoaded = true;
    // A is loaded and first in order, so it would win if the manager still counted it.
    DestroyImmediate(&networks[0]->GetSceneObject());
    Banners().ShowBannerAd(BannerPos::BOTTOM);
    EXPECT_EQ(journal, (Journal{"B.destroy", "C.destroy", "B.show BOTTOM"}));
}

}  // namespace
