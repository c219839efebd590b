#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace wobblo {

// Values authored with each build: ad network keys and placements, store and bundle identifiers.
// They come from the "MetaGameSettings" object of the build settings file.
class MetaGameSettings {
public:
    std::optional<std::string> OneSignalID;
    bool LocalNotifications = false;
    std::optional<std::string> IOSAppId;
    std::optional<std::string> BundleIDAndroid;
    std::optional<std::string> BundleIDIOS;
    std::optional<std::string> AppodealAppKeyAndroid;
    std::optional<std::string> AppodealAppKeyIOS;
    std::int32_t SAIntersetitialPlacementMobileAndroid = 0;
    std::int32_t SAIntersetitialPlacementTabletAndroid = 0;
    std::int32_t SAVideoPlacementIdAndroid = 0;
    std::int32_t SABannerPlacementMobileAndroid = 0;
    std::int32_t SABannerPlacementTabletAndroid = 0;
    std::int32_t SAIntersetitialPlacementMobileIOS = 0;
    std::int32_t SAIntersetitialPlacementTabletIOS = 0;
    std::int32_t SAVideoPlacementIdIOS = 0;
    std::int32_t SABannerPlacementMobileIOS = 0;
    std::int32_t SABannerPlacementTabletIOS = 0;

    // Read once from the settings; an empty instance when the settings have none.
    static const MetaGameSettings& GetInstance();
    // Forgets the cached instance so that the next read sees the current settings.
    static void ResetInstance();

    std::int32_t GetSABannerAdId() const;
    std::int32_t GetSAInterstitialAdId() const;
    std::int32_t GetSAVideoAdId() const { return SAVideoPlacementIdAndroid; }
    const std::optional<std::string>& GetAppodealKey() const { return AppodealAppKeyAndroid; }
    // The application's page in the store: the store's web origin (setting "store_web_origin")
    // followed by "/store/apps/details?id=" and the application identifier.
    static std::string MarketUrl();
};

}  // namespace wobblo
