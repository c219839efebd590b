#pragma once

#include "app/ads/GoogleAdsAdapter.hpp"

namespace wobblo {

// Google Mobile Ads, second configuration: a banner at the bottom and one interstitial per run
// (nothing is requested after it closes). Switched by the remote flag "show_readadex_ads"; its
// unit identifiers are replaced by the remote settings once they are synchronised, for the
// requests made afterwards.
class MyReadAdEx : public GoogleAdsAdapter {
public:
    static constexpr const char* bannedAdUnitKey = "read_adex_ban_id";
    static constexpr const char* interstitialAdUnitKey = "read_adex_int_id";
    static constexpr const char* ReadAdExShouldShowChildAdsKey = "ReadADex_should_show_child_ads";

    // Built-in defaults: the settings "read_adex_banner_id" and "read_adex_inter_id".
    std::string bannerAdUnitId;
    std::string InterstitialAdUnitId;
    // Read from the remote settings and logged; it never lowers the child-directed tag of a
    // request, which every request carries.
    static inline bool shouldShowChildAds = false;

    void InItAds();
    void OnDataSynced();
    // A banner is loaded, whatever the switch says.
    bool isAdReady() override;

protected:
    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;
    Names LogNames() const override { return {"read_adex", "[ReadAdEx]"}; }
    bool Enabled() const override;
    std::string BannerUnitId() const override { return bannerAdUnitId; }
    std::string InterstitialUnitId() const override { return InterstitialAdUnitId; }
    bool BannerAtTop() const override { return false; }
    void OnBannerLoaded() override;
    void OnInterstitialCreated() override;
    void LogInterstitialShown() override;
    void OnInterestialAdFinished() override;

private:
    engine::Task CompleteAfterClose();
    void AttachLogHandlers();

    bool _listensToSync = false;
};

}  // namespace wobblo
