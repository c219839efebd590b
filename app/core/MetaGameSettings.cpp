/*
 * Turns the "MetaGameSettings" object of the settings into one process-wide instance, built on
 * first use and kept until it is reset. Load starts from the defaults and overwrites a field only
 * when its key is present in a usable form, so a partial object still gives a complete instance.
 * The placement getters then choose between loaded values by screen size, while MarketUrl reads
 * the settings afresh on each call.
 */
#include "app/core/MetaGameSettings.hpp"

#include <memory>

#include "app/core/Utilities.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/Settings.hpp"

namespace wobblo {
namespace {

std::unique_ptr<MetaGameSettings>& Cached() {
    static std::unique_ptr<MetaGameSettings> cached;
    return cached;
}

// A missing key or a value of another type leaves the field unset, with no warning; an empty
// string still counts as set.
void ReadText(const engine::Settings::Json& asset, const char* key, std::optional<std::string>& field) {
    auto it = asset.find(key);
    if (it != asset.end() && it->is_string()) field = it->get<std::string>();
}

void ReadBool(const engine::Settings::Json& asset, const char* key, bool& field) {
    auto it = asset.find(key);
    if (it != asset.end() && it->is_boolean()) field = it->get<bool>();
}

void ReadInt(const engine::Settings::Json& asset, const char* key, std::int32_t& field) {
    auto it = asset.find(key);
    if (it == asset.end()) return;
    // The range check comes before the narrowing get: 3000000000 is an integer but does not fit,
    // so it is logged and the field keeps its value.
    if (it->is_number_integer() && *it >= INT32_MIN && *it <= INT32_MAX) {
        field = it->get<std::int32_t>();
    } else if (it->is_string()) {
        // Quoted numbers count too: " 42 " becomes 42, while text that is malformed or out of
        // range becomes 0 without a warning.
        field = Utilities::ToInt(it->get<std::string>());
    } else {
        engine::Log::Warning(std::string("MetaGameSettings.") + key + " is not a 32-bit integer");
    }
}

MetaGameSettings Load() {
    MetaGameSettings settings;
    const engine::Settings::Json* asset = engine::Settings::Find("MetaGameSettings");
    if (asset == nullptr || !asset->is_object()) return settings;
    ReadText(*asset, "OneSignalID", settings.OneSignalID);
    ReadBool(*asset, "LocalNotifications", settings.LocalNotifications);
    ReadText(*asset, "IOSAppId", settings.IOSAppId);
    ReadText(*asset, "BundleIDAndroid", settings.BundleIDAndroid);
    ReadText(*asset, "BundleIDIOS", settings.BundleIDIOS);
    ReadText(*asset, "AppodealAppKeyAndroid", settings.AppodealAppKeyAndroid);
    ReadText(*asset, "AppodealAppKeyIOS", settings.AppodealAppKeyIOS);
    ReadInt(*asset, "SAIntersetitialPlacementMobileAndroid", settings.SAIntersetitialPlacementMobileAndroid);
    ReadInt(*asset, "SAIntersetitialPlacementTabletAndroid", settings.SAIntersetitialPlacementTabletAndroid);
    ReadInt(*asset, "SAVideoPlacementIdAndroid", settings.SAVideoPlacementIdAndroid);
    ReadInt(*asset, "SABannerPlacementMobileAndroid", settings.SABannerPlacementMobileAndroid);
    ReadInt(*asset, "SABannerPlacementTabletAndroid", settings.SABannerPlacementTabletAndroid);
    ReadInt(*asset, "SAIntersetitialPlacementMobileIOS", settings.SAIntersetitialPlacementMobileIOS);
    ReadInt(*asset, "SAIntersetitialPlacementTabletIOS", settings.SAIntersetitialPlacementTabletIOS);
    ReadInt(*asset, "SAVideoPlacementIdIOS", settings.SAVideoPlacementIdIOS);
    ReadInt(*asset, "SABannerPlacementMobileIOS", settings.SABannerPlacementMobileIOS);
    ReadInt(*asset, "SABannerPlacementTabletIOS", settings.SABannerPlacementTabletIOS);
    return settings;
}

}  // namespace

const MetaGameSettings& MetaGameSettings::GetInstance() {
    if (!Cached()) Cached() = std::make_unique<MetaGameSettings>(Load());
    return *Cached();
}

// References handed out by GetInstance dangle after this, so callers must fetch the instance
// again.
void MetaGameSettings::ResetInstance() { Cached().reset(); }

std::int32_t MetaGameSettings::GetSABannerAdId() const {
    // IsTablet compares the screen diagonal with 6.5 inches: 1280x720 at 160 dpi is 8 by 4.5
    // inches, about 9.2, and so takes the tablet placement.
    return Utilities::IsTablet() ? SABannerPlacementTabletAndroid : SABannerPlacementMobileAndroid;
}

std::int32_t MetaGameSettings::GetSAInterstitialAdId() const {
    return Utilities::IsTablet() ? SAIntersetitialPlacementTabletAndroid : SAIntersetitialPlacementMobileAndroid;
}

std::string MetaGameSettings::MarketUrl() {
    // Trailing slashes are dropped because the path appended below begins with one.
    std::string origin = engine::Settings::GetString("store_web_origin", "https://play.google.com");
    while (!origin.empty() && origin.back() == '/') origin.pop_back();
    return origin + "/store/apps/details?id=" + engine::Application::Identifier();
}

}  // namespace wobblo
