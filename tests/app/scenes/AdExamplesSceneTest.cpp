#include <gtest/gtest.h>

#include "app/scenes/SampleSite.hpp"
#include "app/scenes/ScriptRunFixture.hpp"
#include "support/NginxServer.hpp"

namespace {

using testsupport::NginxServer;

class AdExamplesSceneTest : public testsupport::ScriptRunTest {};

TEST_F(AdExamplesSceneTest, AnInterstitialClosesAfterItsButtonCameAndAVideoAndBannersShowWhereAsked) {
    NginxServer server;
    ASSERT_TRUE(server.Start()) << server.LastError();
    testsupport::PrepareSampleSite(server.Root(), server.Origin());
    ASSERT_EQ(Run(WriteScript("ad-examples.txt"), "AdExamples",
                  {"--virtual-clock", "--set", "ad_origin=" + server.Origin(), "--set",
                   "ad_networks=MyAdEx,MySuperawesomeAds,MyAppodealAds"}),
              0);

    // The close button's corner: the creative's sky before five seconds, the sunny button after.
    auto early = Shot("interstitial-early.png");
    auto close = Shot("interstitial-close.png");
    ASSERT_TRUE(early && close);
    EXPECT_FALSE(Near(At(*early, 1755, 115), engine::Color::FromHex(0xFFD54F)));
    EXPECT_TRUE(Near(At(*close, 1755, 115), engine::Color::FromHex(0xFFD54F)));
    // The creative itself: the house advertisement's rainbow and sky, not the examples' paper.
    EXPECT_FALSE(Near(At(*early, 960, 540), engine::Color::FromHex(0xFFF8E7)));

    // Three seconds into a ten-second video the bar is green at its start and white at its end.
    auto video = Shot("video.png");
    ASSERT_TRUE(video);
    EXPECT_TRUE(Near(At(*video, 420, 1010), engine::Color::FromHex(0x6CCB5F)));
    EXPECT_TRUE(Near(At(*video, 1500, 1010), engine::Color::White()));

    // The banner's rainbow edge lies along the bottom, then along the top.
    auto bottom = Shot("banner-bottom.png");
    auto top = Shot("banner-top.png");
    ASSERT_TRUE(bottom && top);
    const engine::Color sunStripe(1.0f, 0.84f, 0.31f);
    EXPECT_TRUE(Near(At(*bottom, 900, 1075), sunStripe));
    EXPECT_FALSE(Near(At(*bottom, 900, 4), sunStripe));
    EXPECT_TRUE(Near(At(*top, 900, 4), sunStripe));

    // Every advertisement request was marked for children with the rating G.
    int adRequests = 0;
    for (const auto& entry : server.AccessLog()) {
        if (!entry.path.starts_with("/zp/ads/")) continue;
        ++adRequests;
        EXPECT_NE(entry.target.find("tag_for_child_directed_treatment=1"), std::string::npos) << entry.target;
        EXPECT_NE(entry.target.find("max_ad_content_rating=G"), std::string::npos) << entry.target;
    }
    EXPECT_GE(adRequests, 16) << "a document and a creative for each of the eight advertisements";
}

TEST_F(AdExamplesSceneTest, ATapOnAnAdvertisementShowsTheGateOverItAndBackReturnsToIt) {
    NginxServer server;
    ASSERT_TRUE(server.Start()) << server.LastError();
    testsupport::PrepareSampleSite(server.Root(), server.Origin());
    ASSERT_EQ(Run(WriteScript("ad-creative-gate.txt"), "AdExamples",
                  {"--virtual-clock", "--set", "ad_origin=" + server.Origin(), "--set",
                   "ad_networks=MyAdEx,MySuperawesomeAds,MyAppodealAds"}),
              0);
    const engine::Color gateSky = engine::Color::FromHex(0x4FC3F7), gateCard = engine::Color::FromHex(0xFFF8E7);
    const engine::Color adSky = engine::Color::FromHex(0xD7F1FF), examples = engine::Color::FromHex(0xFFF8E7);
    for (const char* format : {"interstitial", "video"}) {
        SCOPED_TRACE(format);
        auto gate = Shot((std::string("gate-over-") + format + ".png").c_str());
        auto back = Shot((std::string("back-on-") + format + ".png").c_str());
        auto after = Shot((std::string("after-") + format + ".png").c_str());
        ASSERT_TRUE(gate && back && after);
        // The gate in front of the advertisement, at once.
        EXPECT_TRUE(Near(At(*gate, 60, 1040), gateSky));
        EXPECT_TRUE(Near(At(*gate, 960, 120), gateCard));
        // Back: the advertisement again, its own sky around it.
        EXPECT_TRUE(Near(At(*back, 60, 1040), adSky));
        // Closed: the screen the child came from, with no gate left over it.
        EXPECT_TRUE(Near(At(*after, 60, 1040), examples));
    }
}

TEST_F(AdExamplesSceneTest, AVideoWaitsUnderTheGateAndItsEndLeavesNoGateBehind) {
    NginxServer server;
    ASSERT_TRUE(server.Start()) << server.LastError();
    testsupport::PrepareSampleSite(server.Root(), server.Origin());
    ASSERT_EQ(Run(WriteScript("ad-video-under-gate.txt"), "AdExamples",
                  {"--virtual-clock", "--set", "ad_origin=" + server.Origin(), "--set", "ad_networks=MySuperawesomeAds"}),
              0);
    auto held = Shot("gate-held.png"), again = Shot("video-again.png"), after = Shot("after-video-end.png");
    ASSERT_TRUE(held && again && after);
    const engine::Color gateSky = engine::Color::FromHex(0x4FC3F7), adSky = engine::Color::FromHex(0xD7F1FF);
    const engine::Color examples = engine::Color::FromHex(0xFFF8E7);
    EXPECT_TRUE(Near(At(*held, 60, 1040), gateSky)) << "the gate stays up while the grown-up takes their time";
    EXPECT_TRUE(Near(At(*again, 60, 1040), adSky)) << "its back button returns to the video";
    EXPECT_TRUE(Near(At(*after, 60, 1040), examples)) << "the video's end leaves the screen the child came from";
}

TEST_F(AdExamplesSceneTest, EachStatusLineStaysOnOneLineUnderItsNetworksName) {
    for (const auto& [size, scale] : {std::pair{"1920x1080", 1.0f}, {"1280x720", 2.0f / 3}}) {
        SCOPED_TRACE(size);
        // The networks take so long to answer that every status says "loading" throughout.
        ASSERT_EQ(Run(WriteScript("ad-status-lines.txt"), "AdExamples",
                      {"--virtual-clock", "--size", size, "--set", "ad_delay_percent=100000", "--set", "sample_content_port=0"}),
                  0);
        auto shot = Shot("status.png");
        ASSERT_TRUE(shot);
        // The first row: right of its name and above its status line there is only the card.
        const auto at = [scale](int v) { return static_cast<int>(v * scale); };
        int crossing = 0;
        for (int y = at(180); y < at(236); ++y)
            for (int x = at(600); x < at(820); ++x) crossing += At(*shot, x, y).r < 0.6f ? 1 : 0;
        EXPECT_EQ(crossing, 0) << "no status text over the name's line";
    }
}

}  // namespace
