#pragma once

#include "app/ads/BannerPos.hpp"

namespace wobblo {

// A network that shows a banner strip. It calls BannerAdsManager::OnBannerReady once its banner is
// actually on screen, so that the other networks take theirs down.
class IBannerAds {
public:
    virtual ~IBannerAds() = default;
    virtual void ShowBannerAd(BannerPos pos) = 0;
    virtual void DestroyBannerAd() = 0;
    // A banner is loaded.
    virtual bool isAdReady() = 0;
};

}  // namespace wobblo
