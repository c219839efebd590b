/*
 * Supplies the switch and the unit identifiers for the shared Google adapter from the remote flags
 * and starts its requests. The flags are asked at each call and nothing is copied here, so a
 * changed identifier is picked up by the next request. After an interstitial closes, a timed task
 * loads a replacement and then lets AdsManager continue.
 */
#include "app/ads/MyAdEx.hpp"

#include "app/ads/AdNetworkClients.hpp"
#include "app/ads/AdsManager.hpp"
#include "app/services/AnalyticsManager.hpp"
#include "app/services/RemoteFlagsManager.hpp"
#include "engine/core/Log.hpp"

namespace wobblo {

using engine::Log;

bool MyAdEx::Enabled() const { return RemoteFlagsManager::SHOW_ADEX_ADS(); }
std::string MyAdEx::BannerUnitId() const { return RemoteFlagsManager::ADEX_BANNER_ID(); }
std::string MyAdEx::InterstitialUnitId() const { return RemoteFlagsManager::ADEX_INTER_ID(); }

void MyAdEx::Start() {
    if (IsActiveAndEnabled()) LogRequestSequence();
}

void MyAdEx::OnBannerLoaded() {
    Log::Debug("Message start **************************");
    Log::Debug(banner ? banner->GetSceneObject().GetName() : std::string("Banner"));
    Log::Debug("loaded " + (banner ? banner->UnitId() : std::string()));
    Log::Debug("Message end **************************");
    _banner_is_ready = true;
    Log::Debug("[AdEx] :: banner top true");
}

bool MyAdEx::isAdReady() {
    Log::Debug(std::string("adex banner top:") + AdNetworkClients::TrueFalse(_banner_is_ready));
    return Enabled() && _banner_is_ready;
}

void MyAdEx::LogInterstitialShown() {
    AnalyticsManager::Instance().LogOnInterAdsShown("ad_adex_int", "Showing", GetSceneObject().GetName());
}

void MyAdEx::OnInterestialAdFinished() { StartTask(ReloadAfterClose()); }

engine::Task MyAdEx::ReloadAfterClose() {
    co_await engine::WaitForSeconds(0.2f);
    // This destroys the unit that reported Closed, which the wait keeps out of that unit's own
    // callback. With the switch off it returns early, and OnComplete still runs.
    RequestInterestialAd();
    AdsManager::Instance().OnComplete();
}

}  // namespace wobblo
