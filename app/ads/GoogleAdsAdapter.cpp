/*
 * Loads, shows and hides a banner and an interstitial through Google Mobile Ads, leaving the
 * switch, the unit identifiers, the log texts and the follow-up of a closed interstitial to
 * derived classes through virtual hooks. A request drops the previous ad unit, builds a new one,
 * attaches the listeners and then loads it. The listeners carry the results back: banner reports
 * go to OnBannerLoaded or clear _banner_is_ready, and a closed interstitial goes to
 * OnInterestialAdFinished, from which a derived class informs AdsManager.
 */
#include "app/ads/GoogleAdsAdapter.hpp"

#include "app/ads/AdNetworkClients.hpp"
#include "app/ads/AdsManager.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace wobblo {

using engine::Log;

engine::AdRequest GoogleAdsAdapter::BuildRequest(const std::string& unitId) {
    engine::AdRequest built;
    built.unitId = unitId;
    // Every child who sees this app is a child: no remote switch may tag a request otherwise.
    built.childDirected = true;
    built.maxAdContentRating = "G";
    return built;
}

void GoogleAdsAdapter::LogRequestSequence() {
    const Names names = LogNames();
    Log::Debug(names.tag + " :: :: request banner ");
    RequestBannerAd();
    Log::Debug(names.tag + " :: :: request inter ");
    RequestInterestialAd();
    Log::Debug(names.tag + " :: after :: start end");
}

void GoogleAdsAdapter::RequestBannerAd() {
    const Names names = LogNames();
    Log::Debug("[Ads] " + names.ads + "::banner::requesting ads");
    if (!Enabled()) return;
    // The old view goes together with its scene object, since MakeUnit below creates another one;
    // on the first request there is nothing to destroy.
    if (banner) engine::Destroy(&banner->GetSceneObject());
    request = BuildRequest(BannerUnitId());
    engine::AdUnit* view = AdNetworkClients::MakeUnit(*this, "Banner", engine::AdFormat::Banner, AdNetworkClients::Google());
    view->SetBannerPosition(AdNetworkClients::ToScreen(BannerAtTop()));
    banner = view;
    engine::Ref<GoogleAdsAdapter> self(this);
    // Both listeners are attached before Load so that a result reported at once is not missed, and
    // each tests self because a report may arrive after the adapter is gone.
    view->Loaded.AddListener([self] {
        if (self) self->OnBannerLoaded();
    });
    view->FailedToLoad.AddListener([self](std::string) {
        if (self) self->_banner_is_ready = false;
    });
    view->Load(request);
    // It waits hidden until the manager shows it.
    DestroyBannerAd();
}

void GoogleAdsAdapter::RequestInterestialAd() {
    const Names names = LogNames();
    Log::Debug(names.ads + " requesting ads");
    if (!Enabled()) return;
    if (interstitial) {
        Log::Debug(names.ads + " insterstitial is not null");
        engine::Destroy(&interstitial->GetSceneObject());
    } else {
        Log::Debug(names.ads + " interstitial is null");
    }
    engine::AdUnit* created =
        AdNetworkClients::MakeUnit(*this, "Interstitial", engine::AdFormat::Interstitial, AdNetworkClients::Google());
    interstitial = created;
    // The hook runs after interstitial is assigned and before the load starts, so an override can
    // already reach the new unit.
    OnInterstitialCreated();
    engine::Ref<GoogleAdsAdapter> self(this);
    created->Closed.AddListener([self](bool) {
        if (self) self->OnInterestialAdFinished();
    });
    request = BuildRequest(InterstitialUnitId());
    created->Load(request);
    Log::Debug(names.ads + " After load insterstitial ");
}

bool GoogleAdsAdapter::IsInterestialReady() {
    if (!Enabled()) return false;
    const Names names = LogNames();
    Log::Debug(names.ads + " IsReady");
    const bool ready = interstitial && interstitial->IsLoaded();
    Log::Debug(names.ads + " interstitial ready " + AdNetworkClients::TrueFalse(ready));
    return ready;
}

void GoogleAdsAdapter::ShowInterestialAd() {
    if (!Enabled()) return;
    Log::Debug("[Ads] " + LogNames().ads + "::interstitial::requesting ads");
    if (!interstitial || !interstitial->Show()) {
        // Nothing to close later: the page must not wait behind the loader.
        AdsManager::Instance().OnComplete();
        return;
    }
    LogInterstitialShown();
}

void GoogleAdsAdapter::ShowBannerAd(BannerPos pos) {
    Log::Debug("[Ads] " + LogNames().ads + "::banner::Showing ads");
    if (!Enabled() || !banner) return;
    banner->SetBannerPosition(AdNetworkClients::ToScreen(pos == BannerPos::TOP));
    banner->Show(AdNetworkClients::ToScreen(pos == BannerPos::TOP));
}

// Hides the view but keeps the unit, so a later ShowBannerAd can bring it back without another
// request; _banner_is_ready is left as it was.
void GoogleAdsAdapter::DestroyBannerAd() {
    Log::Debug("[Ads] " + LogNames().ads + "::banner::Hide ads");
    if (!Enabled()) return;
    if (banner) banner->Hide();
}

}  // namespace wobblo
