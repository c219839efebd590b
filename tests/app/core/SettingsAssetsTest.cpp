/*
 * Checks the values the program takes from its settings: advertising placements, keys, the store
 * address and the tablet test that chooses between placements. Tests put text into
 * engine::Settings with Override and then read it through the typed getters. Settings, the
 * MetaGameSettings instance and the screen are process-wide, so a fixture resets them around the
 * tests that change them.
 */
#include <gtest/gtest.h>

#include "app/core/AppConstants.hpp"
#include "app/core/MetaGameSettings.hpp"
#include "app/core/Utilities.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/platform/Settings.hpp"

using namespace wobblo;

namespace {

// Clears the overrides and the instance both before and after a test, so values loaded by one test
// cannot reach the next, whichever order they run in.
class SettingsAssetsTest : public ::testing::Test {
protected:
    SettingsAssetsTest() {
        engine::Settings::Clear();
        MetaGameSettings::ResetInstance();
    }
    ~SettingsAssetsTest() override {
        engine::Settings::Clear();
        MetaGameSettings::ResetInstance();
        engine::Screen::Set(1920, 1080, 96);
    }
};

// Missing settings are no error: numeric ids read as 0, the key as no value at all and the flag as
// false.
TEST_F(SettingsAssetsTest, WithoutTheAssetEveryGetterIsEmpty) {
    const MetaGameSettings& settings = MetaGameSettings::GetInstance();
    EXPECT_EQ(settings.GetSABannerAdId(), 0);
    EXPECT_EQ(settings.GetSAInterstitialAdId(), 0);
    EXPECT_EQ(settings.GetSAVideoAdId(), 0);
    EXPECT_FALSE(settings.GetAppodealKey().has_value());
    EXPECT_FALSE(settings.LocalNotifications);
}

// The same settings object answers for both screens, so the choice between mobile and tablet has
// to be made at each call, not when the settings are loaded.
TEST_F(SettingsAssetsTest, PlacementsFollowTheCurrentScreen) {
    engine::Settings::Override("MetaGameSettings",
                               R"({"SABannerPlacementMobileAndroid": 11, "SABannerPlacementTabletAndroid": 12,
                                   "SAIntersetitialPlacementMobileAndroid": 21, "SAIntersetitialPlacementTabletAndroid": 22,
                                   "SAVideoPlacementIdAndroid": 31, "AppodealAppKeyAndroid": "key"})");
    const MetaGameSettings& settings = MetaGameSettings::GetInstance();
    engine::Screen::Set(1920, 1200, 480);  // about 4.7 inches
    EXPECT_EQ(settings.GetSABannerAdId(), 11);
    EXPECT_EQ(settings.GetSAInterstitialAdId(), 21);
    engine::Screen::Set(1920, 1200, 320);  // about 7.1 inches
    EXPECT_EQ(settings.GetSABannerAdId(), 12);
    EXPECT_EQ(settings.GetSAInterstitialAdId(), 22);
    EXPECT_EQ(settings.GetSAVideoAdId(), 31);
    EXPECT_EQ(settings.GetAppodealKey(), "key");
}

// The limit itself is excluded: 780 pixels at 120 dpi is exactly 6.5 inches and not a tablet. With
// a dpi of 0, a screen that has pixels counts as a tablet and one without does not, which matches
// plain float division giving infinity and NaN.
TEST(IsTablet, DiagonalAboveSixAndAHalfInches) {
    struct Case {
        int width, height;
        float dpi;
        bool tablet;
    };
    const Case cases[] = {
        {1920, 1200, 320, true},
        {1920, 1200, 480, false},
        {1920, 1200, 0, true},
        {780, 0, 120, false},  // exactly 6.5 inches is a phone
        {0, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utilities::IsTablet(c.width, c.height, c.dpi), c.tablet) << c.width << "x" << c.height << "@" << c.dpi;
}

// The origin ends in a slash, and the result must not contain a second one before "store".
TEST_F(SettingsAssetsTest, MarketUrlUsesTheStoreOriginAndTheApplicationIdentifier) {
    engine::Application::SetIdentity("com.example.paint", "");
    engine::Settings::Override("store_web_origin", "https://store.test/");
    EXPECT_EQ(MetaGameSettings::MarketUrl(), "https://store.test/store/apps/details?id=com.example.paint");
}

// The id is first read as empty and then as "01234", so an early read must not be remembered. Its
// quotes are dropped but the leading zero stays, as it is text and not a number.
TEST_F(SettingsAssetsTest, KidozKeysComeFromTheSettingsOrTheEnvironment) {
    EXPECT_EQ(AppConstants::KIDOZ_DEVELOPER_ID(), "");
    engine::Settings::Override("Kidoz.developer_id", "\"01234\"");
    setenv("WOBBLO_KIDOZ_KEY", "abcdefghijklmnopqrstuvwxyz012345", 1);
    EXPECT_EQ(AppConstants::KIDOZ_DEVELOPER_ID(), "01234");
    EXPECT_EQ(AppConstants::KIDZO_KEY(), "abcdefghijklmnopqrstuvwxyz012345");
    // The fixture does not restore the environment, so the variable is removed here.
    unsetenv("WOBBLO_KIDOZ_KEY");
}

}  // namespace
