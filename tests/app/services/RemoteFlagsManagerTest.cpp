/*
 * Checks where the remote flags take their values from: built-in defaults, local settings, or a
 * cached JSON document in the data folder. Values are fixed at the first use and hold for the rest
 * of the run, so a test has to write the cache before it calls StartRemoteSettings. The last test
 * covers the address the document is loaded from.
 */
#include "app/services/RemoteFlagsManager.hpp"

#include <gtest/gtest.h>

#include "app/core/ContentServer.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/services/RemoteSettings.hpp"
#include "engine/services/ServiceTestSupport.hpp"

namespace wobblo {
namespace {

class RemoteFlagsManagerTest : public testsupport::ServiceTest {
protected:
    // Settings, remote values and server origin are static, so each would leak into the next test.
    ~RemoteFlagsManagerTest() override {
        engine::Settings::Clear();
        engine::RemoteSettings::Reset();
        ContentServer::SetOrigin("");
    }
};

TEST_F(RemoteFlagsManagerTest, WithoutRemoteValuesTheFlagsAreTheirDefaults) {
    engine::Settings::Override("adex_banner_id", "ca-app-pub-1/banner");
    RemoteFlagsManager::StartRemoteSettings();
    EXPECT_TRUE(RemoteFlagsManager::SHOW_ADEX_ADS());
    EXPECT_TRUE(RemoteFlagsManager::SHOW_READ_ADEX_ADS());
    EXPECT_FALSE(RemoteFlagsManager::shouldShowChildAds());
    EXPECT_EQ(RemoteFlagsManager::ADEX_BANNER_ID(), "ca-app-pub-1/banner");
    EXPECT_EQ(RemoteFlagsManager::ADEX_INTER_ID(), "");
}

TEST_F(RemoteFlagsManagerTest, TheRemoteValuesAtTheFirstUseStayForTheRun) {
    // The interstitial id is read from a key with an _android ending. A value of the wrong type is
    // logged and the default, here true, is used.
    WriteText(dataFolder / RemoteFlagsManager::CacheFileName(),
              R"({"show_adex_ads": false, "adex_inter_id_android": "inter-9", "show_readadex_ads": "off"})");
    RemoteFlagsManager::StartRemoteSettings();
    EXPECT_FALSE(RemoteFlagsManager::SHOW_ADEX_ADS());
    EXPECT_EQ(RemoteFlagsManager::ADEX_INTER_ID(), "inter-9");
    EXPECT_TRUE(RemoteFlagsManager::SHOW_READ_ADEX_ADS()) << "a text is not a switch";
    EXPECT_TRUE(Logged("\"show_readadex_ads\" holds string, not a boolean"));

    // The new file says the opposite of the first, so reading it again would turn the flag to true
    // and show up here.
    WriteText(dataFolder / RemoteFlagsManager::CacheFileName(), R"({"show_adex_ads": true})");
    RemoteFlagsManager::StartRemoteSettings();
    EXPECT_FALSE(RemoteFlagsManager::SHOW_ADEX_ADS()) << "not read again during the run";
}

TEST_F(RemoteFlagsManagerTest, TheDocumentComesFromTheContentServerUnlessASettingNamesAnother) {
    ContentServer::SetOrigin("http://127.0.0.1:9");
    EXPECT_EQ(RemoteFlagsManager::RemoteSettingsUrl(), "http://127.0.0.1:9/zp/coloring/JSONs/RemoteSettings.json");
    // The setting replaces the whole address, path included, and not just the origin.
    engine::Settings::Override("remote_settings_url", "http://127.0.0.1:9/flags.json");
    EXPECT_EQ(RemoteFlagsManager::RemoteSettingsUrl(), "http://127.0.0.1:9/flags.json");
}

}  // namespace
}  // namespace wobblo
