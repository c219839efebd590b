#pragma once

#include <string>

#include "app/ads/IBannerAds.hpp"
#include "app/ads/IInterestialAds.hpp"
#include "app/ads/IRewardVideoAds.hpp"
#include "engine/ads/AdUnit.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace wobblo {

// Appodeal: interstitials, rewarded videos and a banner at the top or the bottom, all three
// initialised together with the application key; the library caches the next advertisement of a
// kind by itself, so the adapter makes no load request after initialisation. It listens to the
// library through the listener operations below.
class MyAppodealAds : public engine::Component, public IInterestialAds, public IRewardVideoAds, public IBannerAds {
public:
    std::string appKey;

    void ShowInterestialAd() override;
    bool IsInterestialReady() override;
    void ShowRewardVideo() override;
    bool IsRewardVideoReady() override;
    void ShowBannerAd(BannerPos pos) override;
    void DestroyBannerAd() override;
    bool isAdReady() override;

    void showRewardedVideo() { ShowRewardVideo(); }
    void showInterstitialOrVideo();
    void DisableAppodealAdapters() {}

    void onInterstitialLoaded(bool isPrecache);
    void onInterstitialFailedToLoad();
    void onInterstitialShown();
    void onInterstitialClosed();
    void onInterstitialClicked();
    void onInterstitialExpired();
    void onRewardedVideoLoaded(bool precache);
    void onRewardedVideoFailedToLoad();
    void onRewardedVideoShown();
    void onRewardedVideoFinished(double amount, const std::string& name);
    void onRewardedVideoClosed(bool finished);
    void onRewardedVideoExpired();
    void onRewardedVideoClicked() {}
    void onBannerLoaded(bool isPrecache);
    void onBannerFailedToLoad();
    void onBannerShown();
    void onBannerClicked();
    void onBannerExpired();
    void onNonSkippableVideoLoaded();
    void onNonSkippableVideoFailedToLoad();
    void onNonSkippableVideoShown();
    void onNonSkippableVideoClosed(bool finished);
    void onNonSkippableVideoFinished();
    void writeExternalStorageResponse(int result);
    void accessCoarseLocationResponse(int result);

    void InterestialOrRewardFinished();
    void InterestialOrRewardUnFinished();

protected:
    void Start() override;

private:
    void Listen(engine::AdUnit& unit);

    engine::Ref<engine::AdUnit> _interstitial;
    engine::Ref<engine::AdUnit> _video;
    engine::Ref<engine::AdUnit> _banner;
};

}  // namespace wobblo
