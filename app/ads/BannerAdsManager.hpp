#pragma once

#include <vector>

#include "app/ads/AdNetworkRef.hpp"
#include "app/ads/BannerPos.hpp"
#include "app/ads/IBannerAds.hpp"
#include "app/core/GenericSingleton.hpp"

namespace wobblo {

// Shows and removes the banner strip through the first network that has a banner loaded, and
// keeps at most one banner on screen. The networks sit under the manager's scene object; their
// order there is their priority.
class BannerAdsManager : public GenericManager<BannerAdsManager> {
public:
    std::vector<AdNetworkRef<IBannerAds>> bannerAds;

    // Nothing happens when no network has a banner loaded; there is no retry.
    void ShowBannerAd(BannerPos pos);
    void DestroyBannerAd();
    // From a network whose banner has come on screen: every other network removes its banner.
    void OnBannerReady(IBannerAds* ad);

protected:
    void OnSingletonCreate() override;
};

}  // namespace wobblo
