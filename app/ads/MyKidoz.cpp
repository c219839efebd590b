/*
 * Answers interstitial requests from two Kidoz units, a plain interstitial and a rewarded
 * advertisement. OnCreate makes the units, and Start, which must come later because it uses them
 * unchecked, attaches the listeners and begins loading. Load reports maintain the two ready flags
 * that decide what ShowInterestialAd shows; a close tells AdsManager and starts the next load.
 */
#include "app/ads/MyKidoz.hpp"

#include <string>

#include "app/ads/AdNetworkClients.hpp"
#include "app/ads/AdsManager.hpp"
#include "app/core/AppConstants.hpp"
#include "engine/core/Log.hpp"

namespace wobblo {

using engine::Log;

void MyKidoz::OnCreate() {
    Log::Debug("^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^aWAKE^^^^^^^^^^^^^^^^^");
    // The publisher id and the security key initialise the library; neither is logged or sent
    // with the requests.
    const engine::AdNetworkConfig network =
        AdNetworkClients::Kidoz(AppConstants::KIDOZ_DEVELOPER_ID() + ":" + AppConstants::KIDZO_KEY());
    _interstitial = AdNetworkClients::MakeUnit(*this, "Interstitial", engine::AdFormat::Interstitial, network);
    _rewarded = AdNetworkClients::MakeUnit(*this, "Rewarded", engine::AdFormat::RewardedVideo, network);
}

void MyKidoz::Start() {
    Log::Debug("***********************************start**********************");
    engine::Ref<MyKidoz> self(this);
    // The same two units are reused for every load, so attaching the listeners once is enough.
    _interstitial->Loaded.AddListener([self] {
        if (self) self->OnInterstitialReady();
    });
    _interstitial->FailedToLoad.AddListener([self](std::string) {
        if (self) self->OnInterstitialFailed();
    });
    _interstitial->Closed.AddListener([self](bool) {
        if (self) self->OnClosed();
    });
    _rewarded->Loaded.AddListener([self] {
        if (self) self->OnRewardedReady();
    });
    _rewarded->FailedToLoad.AddListener([self](std::string) {
        if (self) self->OnRewardedFailed();
    });
    // Whether the video was watched to the end is ignored: this network is asked for
    // interstitials, so closing early also ends in OnComplete, not OnInComplete.
    _rewarded->Closed.AddListener([self](bool) {
        if (self) self->OnClosed();
    });
    RequestInterestialAd();
}

void MyKidoz::RequestInterestialAd() {
    Log::Debug(std::string(39, '@') + "Request-Inter-Ads" + std::string(36, '@'));
    if (_interstitial) _interstitial->Load(engine::AdRequest{.unitId = "kidoz-interstitial"});
    if (_rewarded) _rewarded->Load(engine::AdRequest{.unitId = "kidoz-rewarded"});
}

void MyKidoz::ShowInterestialAd() {
    bool shown = false;
    // Only the chosen unit is tried. With both flags true the rewarded one is picked; if its Show
    // returns false, the call ends in OnComplete without turning to the interstitial.
    if (isRewardReady) {
        shown = _rewarded && _rewarded->Show();
    } else if (isInterstitialReady) {
        shown = _interstitial && _interstitial->Show();
    }
    // The flags outlive a showing until the next load reports; an advertisement that is not there
    // any more must not leave the child waiting behind the loader.
    if (!shown) AdsManager::Instance().OnComplete();
}

void MyKidoz::OnInterstitialReady() {
    Log::Debug("#############################Intern Loaded#######################");
    isInterstitialReady = true;
}

void MyKidoz::OnInterstitialFailed() {
    Log::Debug("#############################Inten failed#######################");
    isInterstitialReady = false;
    // The retry asks for both kinds, including the one that did not fail.
    RequestInterestialAd();
}

void MyKidoz::OnRewardedReady() {
    Log::Debug("#############################Reward Loaded#######################");
    isRewardReady = true;
}

void MyKidoz::OnRewardedFailed() {
    Log::Debug("%%%%%%%%%%%%%%%%Reward Failllllllllllll%%%%%%%%%%%%%%%%%%%%%%%%");
    isRewardReady = false;
    RequestInterestialAd();
}

void MyKidoz::OnClosed() {
    AdsManager::Instance().OnComplete();
    RequestInterestialAd();
}

}  // namespace wobblo
