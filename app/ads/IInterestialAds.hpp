#pragma once

namespace wobblo {

// A network that shows full-screen interstitials. It reports the closed advertisement with
// AdsManager::OnComplete.
class IInterestialAds {
public:
    virtual ~IInterestialAds() = default;
    virtual void ShowInterestialAd() = 0;
    virtual bool IsInterestialReady() = 0;
};

}  // namespace wobblo
