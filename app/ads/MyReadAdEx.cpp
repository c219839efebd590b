/*
 * Supplies the second Google configuration with identifiers kept in fields: OnCreate fills them
 * from the local settings, and OnDataSynced overwrites them when the remote settings update. Start
 * registers for that update and then requests both advertisements once. Since a request copies the
 * identifier when it is built, an update affects later requests and leaves running ones alone. A
 * close leads to AdsManager after a short wait.
 */
#include "app/ads/MyReadAdEx.hpp"

#include "app/ads/AdNetworkClients.hpp"
#include "app/ads/AdsManager.hpp"
#include "app/services/AnalyticsManager.hpp"
#include "app/services/RemoteFlagsManager.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/services/RemoteSettings.hpp"

namespace wobblo {

using engine::Log;

void MyReadAdEx::OnCreate() {
    // The flag is static and outlives an instance, so it is reset for each new one.
    shouldShowChildAds = false;
    bannerAdUnitId = engine::Settings::GetString("read_adex_banner_id", "house-read-banner");
    InterstitialAdUnitId = engine::Settings::GetString("read_adex_inter_id", "house-read-interstitial");
}

bool MyReadAdEx::Enabled() const { return RemoteFlagsManager::SHOW_READ_ADEX_ADS(); }

void MyReadAdEx::Start() {
    // The listener captures a bare this, so OnDestroy has to remove it; the owner argument is what
    // RemoveListeners finds it by.
    engine::RemoteSettings::Updated().AddListener([this] { OnDataSynced(); }, this);
    _listensToSync = true;
    InItAds();
}

void MyReadAdEx::OnDestroy() {
    if (_listensToSync) engine::RemoteSettings::Updated().RemoveListeners(this);
    _listensToSync = false;
}

void MyReadAdEx::InItAds() {
    if (!Enabled()) return;
    Log::Debug("[ReadAdEx] :: init");
    Log::Debug("[ReadAdEx] :: after :: init");
    LogRequestSequence();
    // Has to follow the request sequence, because the unit these handlers attach to is created
    // there.
    AttachLogHandlers();
}

void MyReadAdEx::AttachLogHandlers() {
    if (!interstitial) return;
    interstitial->Loaded.AddListener([] { Log::Debug("HandleAdLoaded event received"); });
    interstitial->FailedToLoad.AddListener(
        [](std::string message) { Log::Debug("HandleFailedToReceiveAd event received with message: " + message); });
    interstitial->Shown.AddListener([] { Log::Debug("HandleAdOpened event received"); });
    interstitial->Closed.AddListener([](bool) { Log::Debug("HandleAdClosed event received"); });
    interstitial->Clicked.AddListener([](std::string) { Log::Debug("HandleAdLeavingApplication event received"); });
}

void MyReadAdEx::OnDataSynced() {
    // The current value is the fallback: with read_adex_int_id set remotely and read_adex_ban_id
    // absent, the banner identifier stays at, say, house-read-banner.
    bannerAdUnitId = engine::RemoteSettings::GetString(bannedAdUnitKey, bannerAdUnitId);
    InterstitialAdUnitId = engine::RemoteSettings::GetString(interstitialAdUnitKey, InterstitialAdUnitId);
    shouldShowChildAds = engine::RemoteSettings::GetBool(ReadAdExShouldShowChildAdsKey, shouldShowChildAds);
    Log::Debug("interstitial read_adex id :- " + InterstitialAdUnitId + "--banner read_adex id :- " + bannerAdUnitId);
}

void MyReadAdEx::OnBannerLoaded() {
    _banner_is_ready = true;
    Log::Debug("[ReadAdEx] :: banner top true");
}

void MyReadAdEx::OnInterstitialCreated() { Log::Debug(InterstitialAdUnitId + "***********************"); }

bool MyReadAdEx::isAdReady() {
    Log::Debug(std::string("read_adex banner top:") + AdNetworkClients::TrueFalse(_banner_is_ready));
    return _banner_is_ready;
}

void MyReadAdEx::LogInterstitialShown() {
    AnalyticsManager::Instance().LogCustomEvent("read_ad", "Showing", GetSceneObject().GetName());
}

void MyReadAdEx::OnInterestialAdFinished() { StartTask(CompleteAfterClose()); }

engine::Task MyReadAdEx::CompleteAfterClose() {
    co_await engine::WaitForSeconds(0.2f);
    AdsManager::Instance().OnComplete();
}

}  // namespace wobblo
