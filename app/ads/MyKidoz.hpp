#pragma once

#include "app/ads/IInterestialAds.hpp"
#include "engine/ads/AdUnit.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace wobblo {

// Kidoz: an interstitial and a rewarded advertisement loaded together; asked for an interstitial
// it shows the rewarded one when that is loaded. Every failed load asks again at once, and every
// closed advertisement asks for both anew.
class MyKidoz : public engine::Component, public IInterestialAds {
public:
    bool isInterstitialReady = false;
    bool isRewardReady = false;

    virtual void RequestInterestialAd();
    void ShowInterestialAd() override;
    bool IsInterestialReady() override { return isRewardReady || isInterstitialReady; }

protected:
    void OnCreate() override;
    void Start() override;

private:
    void OnInterstitialReady();
    void OnInterstitialFailed();
    void OnRewardedReady();
    void OnRewardedFailed();
    void OnClosed();

    engine::Ref<engine::AdUnit> _interstitial;
    engine::Ref<engine::AdUnit> _rewarded;
};

}  // namespace wobblo
