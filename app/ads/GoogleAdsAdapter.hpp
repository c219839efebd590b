#pragma once

#include <string>

#include "app/ads/IBannerAds.hpp"
#include "app/ads/IInterestialAds.hpp"
#include "engine/ads/AdUnit.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace wobblo {

// What the two Google Mobile Ads adapters share: a banner view and an interstitial object made
// anew for every load, the request recipe, and the answers to the managers. The adapters differ in
// their switch, their unit identifiers, their log texts and what happens after a closed
// interstitial.
class GoogleAdsAdapter : public engine::Component, public IInterestialAds, public IBannerAds {
public:
    engine::Ref<engine::AdUnit> interstitial;
    engine::Ref<engine::AdUnit> banner;
    engine::AdRequest request;
    bool _banner_is_ready = false;

    virtual void RequestBannerAd();
    virtual void RequestInterestialAd();

    bool IsInterestialReady() override;
    void ShowInterestialAd() override;
    void ShowBannerAd(BannerPos pos) override;
    void DestroyBannerAd() override;

    // One recipe for every load: child-directed, content rating "G".
    static engine::AdRequest BuildRequest(const std::string& unitId);

protected:
    // "adex" or "read_adex", and "[AdEx]" or "[ReadAdEx]".
    struct Names {
        std::string ads;
        std::string tag;
    };
    virtual Names LogNames() const = 0;
    virtual bool Enabled() const = 0;
    virtual std::string BannerUnitId() const = 0;
    virtual std::string InterstitialUnitId() const = 0;
    virtual bool BannerAtTop() const = 0;
    virtual void OnBannerLoaded() = 0;
    virtual void OnInterstitialCreated() {}
    virtual void LogInterstitialShown() = 0;
    // The library reports the interstitial closed.
    virtual void OnInterestialAdFinished() = 0;

    void LogRequestSequence();
};

}  // namespace wobblo
