#pragma once

#include "app/ads/GoogleAdsAdapter.hpp"

namespace wobblo {

// Google Mobile Ads: a banner at the top until shown elsewhere, and an interstitial that is
// requested anew 0.2 seconds after each one closes. Switched by the remote flag "show_adex_ads";
// its unit identifiers come from the remote flags as well.
class MyAdEx : public GoogleAdsAdapter {
public:
    // A banner is loaded (and the adapter is switched on).
    bool isAdReady() override;

protected:
    void Start() override;
    Names LogNames() const override { return {"adex", "[AdEx]"}; }
    bool Enabled() const override;
    std::string BannerUnitId() const override;
    std::string InterstitialUnitId() const override;
    bool BannerAtTop() const override { return true; }
    void OnBannerLoaded() override;
    void LogInterstitialShown() override;
    void OnInterestialAdFinished() override;

private:
    engine::Task ReloadAfterClose();
};

}  // namespace wobblo
