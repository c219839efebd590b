/*
 * Drives ad units through loading, showing and closing against a real web server on loopback, and
 * checks which events they raise and in what order. The fixture publishes small ad documents and
 * generated pictures, makes units whose callbacks append to `events`, and runs frames until a load
 * has ended either way. The tests then show the unit and look the ad screen up afresh whenever
 * they need it, so null means no advertisement is up. Waits are counted in frames, sixty to the
 * second. An origin may carry a path, which lets the failure cases get different documents from
 * one server.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdScreen.hpp"
#include "engine/ads/AdUnit.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "engine/input/Input.hpp"
#include "engine/net/HttpClient.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/services/ServiceTestSupport.hpp"
#include "support/NginxServer.hpp"

namespace {

using engine::AdFormat;
using engine::AdUnit;
using testsupport::NginxServer;

// Encodes an opaque picture of the given size. The result is built from an iterator range, so the
// zero bytes inside a PNG survive in the string.
std::string Png(int width, int height) {
    engine::Texture texture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = texture.PixelAt(x, y);
            // The cast wraps green at 256: column 36 gives 252, column 37 gives 259 and is stored
            // as 3.
            p[0] = 255, p[1] = static_cast<std::uint8_t>(x * 7), p[2] = 80, p[3] = 255;
        }
    auto bytes = engine::ImageCodec::EncodePng(texture);
    return {bytes->begin(), bytes->end()};
}

// A loopback port that accepts connections and never answers: a server that has stalled.
class SilentServer {
public:
    // Nothing here calls accept: the kernel completes the handshake for connections in the listen
    // backlog, so a client connects, sends its request and waits for a reply that does not come.
    SilentServer() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, which asks the kernel for a free one; getsockname below reads back
        // which it chose.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_fd, 8);
        socklen_t length = sizeof address;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(_fd); }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(_port); }

private:
    int _fd = -1;
    int _port = 0;
};

class AdUnitTest : public testsupport::ServiceTest {
protected:
    // Settings and HTTP options are set without an object and so outlast a test; each test starts
    // from cleared settings and default options.
    AdUnitTest() {
        engine::Settings::Clear();
        engine::HttpClient::SetOptions({});
    }
    // Puts the default options back, since the failed-load test shortens a timeout that later
    // tests in the process would otherwise inherit.
    ~AdUnitTest() override { engine::HttpClient::SetOptions({}); }

    // Publishes one document per ad format and the pictures they name. The server must be started
    // first, because the creative links are absolute and contain its origin. The caller keeps the
    // returned pointer for as long as units may ask for anything.
    std::unique_ptr<NginxServer> StartServer() {
        auto server = std::make_unique<NginxServer>();
        EXPECT_TRUE(server->Start()) << server->LastError();
        const std::string origin = server->Origin();
        server->WriteFile("zp/ads/interstitial.json", R"({"creative": ")" + origin + R"(/zp/ads/card.png", "link": "https://example.org/more"})");
        // The eight seconds here are what the video tests time themselves by: after 4 s the
        // progress should be about 0.5.
        server->WriteFile("zp/ads/video.json", R"({"creative": ")" + origin + R"(/zp/ads/strip.png", "frames": 4, "seconds": 8})");
        server->WriteFile("zp/ads/banner.json", R"({"creative": ")" + origin + R"(/zp/ads/strip.png"})");
        server->WriteFile("zp/ads/card.png", Png(160, 90));
        server->WriteFile("zp/ads/strip.png", Png(320, 40));
        return server;
    }

    // Makes a unit on an object of its own. All units of a test write to the same `events`, so
    // tests that loop over several clear it before each one. The reason given for a failed load is
    // not recorded.
    AdUnit* MakeUnit(AdFormat format, const std::string& origin, float delay = 0) {
        auto* unit = engine::SceneObject::Create("Unit")->AddComponent<AdUnit>();
        unit->network = {.name = "testnet", .origin = origin, .loadDelaySeconds = delay};
        unit->format = format;
        unit->Loaded.AddListener([this] { events.push_back("loaded"); });
        unit->FailedToLoad.AddListener([this](std::string) { events.push_back("failed"); });
        unit->Shown.AddListener([this] { events.push_back("shown"); });
        unit->Closed.AddListener([this](bool finished) { events.push_back(finished ? "closed finished" : "closed early"); });
        return unit;
    }

    void RunSeconds(float seconds) {
        // Adding a half before the cast rounds to the nearest frame, so 0.9 s is 54 frames even if
        // the float product falls just below 54.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) engine.RunFrame();
    }
    // True when the load ended in time and succeeded. False covers both a failure and a wait that
    // ran out, so a test that expects a failure also checks for the "failed" event.
    bool LoadAndWait(AdUnit* unit) {
        unit->Load({.unitId = "unit-1"});
        return RunUntil([&] { return !unit->IsLoading(); }) && unit->IsLoaded();
    }
    // Searches the running engine on each call, so a screen that has closed is not held through a
    // stale pointer.
    static engine::AdScreen* Screen() {
        auto screens = engine::Engine::Current().FindObjectsByType<engine::AdScreen>();
        return screens.empty() ? nullptr : screens.front();
    }

    std::vector<std::string> events;
};

TEST_F(AdUnitTest, LoadsAfterTheNetworksDelayWithEveryRequestTaggedForChildren) {
    auto server = StartServer();
    AdUnit* unit = MakeUnit(AdFormat::Interstitial, server->Origin(), 1.0f);
    unit->Load({.unitId = "house/inter 1"});
    RunSeconds(0.9f);
    EXPECT_EQ(server->CountRequests("/zp/ads/interstitial.json"), 0) << "asked before the network's delay";
    ASSERT_TRUE(RunUntil([&] { return !unit->IsLoading(); }));
    EXPECT_TRUE(unit->IsLoaded());
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});

    // nginx logs a request once it is finished, so the picture's entry may appear after the unit
    // already counts as loaded.
    ASSERT_TRUE(server->WaitForRequests("/zp/ads/card.png", 1));
    const auto log = server->AccessLog();
    // One request for the ad document and one for its picture; both must carry the tags.
    ASSERT_EQ(log.size(), 2u);
    for (const auto& entry : log) {
        EXPECT_NE(entry.target.find("tag_for_child_directed_treatment=1"), std::string::npos) << entry.target;
        EXPECT_NE(entry.target.find("max_ad_content_rating=G"), std::string::npos) << entry.target;
        // The unit id has to be escaped in the query: "house/inter 1" becomes "house%2Finter%201".
        EXPECT_NE(entry.target.find("network=testnet&unit=house%2Finter%201"), std::string::npos) << entry.target;
    }
}

TEST_F(AdUnitTest, AServerThatFailsOrACreativeThatIsNoGoodEndsInAFailedLoad) {
    auto server = StartServer();
    server->WriteFile("bad/zp/ads/interstitial.json", R"({"creative": ")" + server->Origin() + R"(/bad/text.png"})");
    server->WriteFile("bad/text.png", "this is not a picture");
    server->WriteFile("huge/zp/ads/interstitial.json", R"({"creative": ")" + server->Origin() + R"(/huge/wide.png"})");
    // A valid picture just one pixel over the limit in width, so only its size can be the reason
    // to refuse it.
    server->WriteFile("huge/wide.png", Png(AdUnit::MaxCreativeSide + 1, 2));
    server->WriteFile("none/zp/ads/interstitial.json", R"({"link": "https://example.org"})");
    // The text stops after the key, so it is not complete JSON.
    server->WriteFile("json/zp/ads/interstitial.json", R"({"creative": )");
    SilentServer stalled;
    engine::HttpOptions options;
    // Makes the client give up on a stalled transfer after a second, so that the silent server's
    // case ends in a failure within the wait.
    options.lowSpeedTime = std::chrono::seconds(1);
    engine::HttpClient::SetOptions(options);
    const int downPort = testsupport::FreeLoopbackPort();

    const std::vector<std::pair<const char*, std::string>> cases = {
        {"a missing ad document", server->Url("/missing")},
        {"a server that is down", "http://127.0.0.1:" + std::to_string(downPort)},
        {"a server that stalls", stalled.Origin()},
        {"a creative that is not a picture", server->Url("/bad")},
        {"a creative that is too large", server->Url("/huge")},
        {"a document without a creative", server->Url("/none")},
        {"a document cut short", server->Url("/json")},
    };
    for (const auto& [name, origin] : cases) {
        events.clear();
        AdUnit* unit = MakeUnit(AdFormat::Interstitial, origin);
        EXPECT_FALSE(LoadAndWait(unit)) << name;
        // Exactly one "failed" shows that the load ended by itself and reported it once, which the
        // false result above cannot tell from a timeout.
        EXPECT_EQ(events, std::vector<std::string>{"failed"}) << name;
        EXPECT_FALSE(unit->Show()) << name << ": nothing to show";
        EXPECT_EQ(Screen(), nullptr) << name;
    }
}

TEST_F(AdUnitTest, AnInterstitialOffersItsCloseButtonAfterFiveSecondsAndClosesOnce) {
    auto server = StartServer();
    AdUnit* unit = MakeUnit(AdFormat::Interstitial, server->Origin());
    ASSERT_TRUE(LoadAndWait(unit));
    ASSERT_TRUE(unit->Show());
    EXPECT_FALSE(unit->IsLoaded()) << "an advertisement is seen once";
    // 294 frames, six short of the five seconds at which the button is due.
    RunSeconds(4.9f);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_FALSE(Screen()->IsCloseButtonShown());
    Screen()->RequestClose();
    engine::Input::PushKey(engine::KeyCode::Escape, true);
    RunSeconds(0.05f);
    engine::Input::PushKey(engine::KeyCode::Escape, false);
    ASSERT_NE(Screen(), nullptr) << "neither a tap nor the back key closes it before its button is there";
    // Brings the total to 309 frames, or 5.15 s, just past the five seconds.
    RunSeconds(0.2f);
    ASSERT_TRUE(Screen()->IsCloseButtonShown());
    Screen()->RequestClose();
    // The second request comes before a frame has run; it must not add another closed event.
    Screen()->RequestClose();
    RunSeconds(0.1f);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "shown", "closed finished"}));
}

TEST_F(AdUnitTest, AVideoClosedBeforeItsEndIsUnfinishedAndOneWatchedToTheEndIsFinished) {
    auto server = StartServer();
    struct Case {
        const char* name;
        // Seconds from the moment the video is shown; not used when the video closes by itself.
        float closeAfter;
        bool closeAtEnd;
        std::string expected;
    };
    for (const Case& c : {Case{"closed early", 6, false, "closed early"}, Case{"closed after the end", 8.5f, false, "closed finished"},
                          Case{"closing by itself", 0, true, "closed finished"}}) {
        events.clear();
        AdUnit* unit = MakeUnit(AdFormat::RewardedVideo, server->Origin());
        unit->closeAtEnd = c.closeAtEnd;
        ASSERT_TRUE(LoadAndWait(unit)) << c.name;
        ASSERT_TRUE(unit->Show());
        RunSeconds(4);
        ASSERT_NE(Screen(), nullptr);
        EXPECT_GT(Screen()->Progress(), 0.4f);
        EXPECT_LT(Screen()->Progress(), 0.6f);
        if (c.closeAtEnd) {
            // 4 + 4.1 s is just past the video's eight seconds, so it has to have closed without a
            // request.
            RunSeconds(4.1f);
        } else {
            // Four seconds have already run: closing at 6 s leaves 2 to wait, and closing at 8.5 s
            // leaves 4.5.
            RunSeconds(c.closeAfter - 4);
            Screen()->RequestClose();
        }
        RunSeconds(0.1f);
        EXPECT_EQ(Screen(), nullptr) << c.name;
        EXPECT_EQ(events, (std::vector<std::string>{"loaded", "shown", c.expected})) << c.name;
    }
}

TEST_F(AdUnitTest, AVideoUnderACoverWaitsWhereItWasAndGoesOnOnceUncovered) {
    auto server = StartServer();
    AdUnit* unit = MakeUnit(AdFormat::RewardedVideo, server->Origin());
    unit->closeAtEnd = true;
    ASSERT_TRUE(LoadAndWait(unit));
    ASSERT_TRUE(unit->Show());
    RunSeconds(2);
    ASSERT_NE(Screen(), nullptr);
    const float before = Screen()->Progress();
    // Cover and Uncover name no particular screen, so the cover stays until the matching call
    // below.
    engine::AdScreen::Cover();
    // Longer than the whole video.
    RunSeconds(10);
    ASSERT_NE(Screen(), nullptr) << "it did not end behind the cover";
    EXPECT_FLOAT_EQ(Screen()->Progress(), before);
    EXPECT_FALSE(Screen()->IsCloseButtonShown());
    engine::AdScreen::Uncover();
    // Two seconds were played before the cover, so the remaining six end within this wait. Had the
    // video started over, it would still be up.
    RunSeconds(6.1f);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "shown", "closed finished"}));
}

TEST_F(AdUnitTest, TheBackKeyClosesOnlyWhereTheNetworkAllowsIt) {
    auto server = StartServer();
    for (bool allowed : {true, false}) {
        events.clear();
        AdUnit* unit = MakeUnit(AdFormat::Interstitial, server->Origin());
        unit->backKeyCloses = allowed;
        ASSERT_TRUE(LoadAndWait(unit));
        unit->Show();
        // Past the five seconds, so the close button is there and only `backKeyCloses` decides
        // what the key does.
        RunSeconds(5.1f);
        engine::Input::PushKey(engine::KeyCode::Escape, true);
        RunSeconds(0.05f);
        engine::Input::PushKey(engine::KeyCode::Escape, false);
        RunSeconds(0.1f);
        EXPECT_EQ(Screen() == nullptr, allowed);
        // Where the key was refused the screen is still up; closing it by request shows that it
        // was not stuck.
        if (!allowed) Screen()->RequestClose();
        RunSeconds(0.1f);
        EXPECT_EQ(events.back(), "closed finished");
    }
}

TEST_F(AdUnitTest, AnAdvertisementUpWhileASceneLoadsStaysAndClosesOnce) {
    engine::SceneManager::RegisterScene("Next", [](engine::Scene&) { engine::SceneObject::Create("Thing"); });
    auto server = StartServer();
    AdUnit* unit = MakeUnit(AdFormat::Interstitial, server->Origin());
    // The unit must outlive the scene it was made in, or it could not report the close after the
    // new scene has loaded.
    engine::KeepAcrossScenes(&unit->GetSceneObject());
    ASSERT_TRUE(LoadAndWait(unit));
    unit->Show();
    engine::SceneManager::LoadScene("Next");
    RunSeconds(5.2f);
    ASSERT_NE(Screen(), nullptr);
    Screen()->RequestClose();
    RunSeconds(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "shown", "closed finished"}));
}

TEST_F(AdUnitTest, ABannerSitsAtTheTopOrTheBottomAndStaysLoadedWhenHidden) {
    auto server = StartServer();
    AdUnit* unit = MakeUnit(AdFormat::Banner, server->Origin());
    ASSERT_TRUE(LoadAndWait(unit));
    // Reads the strip's lower anchor, 1 at the top edge and 0 at the bottom. It goes through
    // Screen() unchecked, so it may be called only while the banner is up.
    auto stripY = [] {
        engine::SceneObject* strip = Screen()->GetSceneObject().Find("AdBanner");
        return strip->GetComponent<engine::RectTransform>()->anchorMin.y;
    };
    ASSERT_TRUE(unit->Show(engine::AdBannerPosition::Top));
    RunSeconds(0.1f);
    EXPECT_EQ(stripY(), 1.0f);
    unit->SetBannerPosition(engine::AdBannerPosition::Bottom);
    // No frame runs in between: the new position must apply at once.
    EXPECT_EQ(stripY(), 0.0f);
    // Hiding is not closing: no closed event follows and the creative is kept, so the second Show
    // needs no new load. An interstitial, by contrast, is used up by one showing.
    unit->Hide();
    RunSeconds(0.1f);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_TRUE(unit->IsLoaded());
    ASSERT_TRUE(unit->Show(engine::AdBannerPosition::Top));
    RunSeconds(0.1f);
    EXPECT_EQ(stripY(), 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "shown", "shown"}));
}

}  // namespace
