/*
 * Picks the first network with a loaded banner, and clears the other networks' banners when one
 * reports its own on screen.
 */
#include "app/ads/BannerAdsManager.hpp"

namespace wobblo {

void BannerAdsManager::OnSingletonCreate() { bannerAds = CollectAdNetworks<IBannerAds>(GetSceneObject()); }

void BannerAdsManager::ShowBannerAd(BannerPos pos) {
    for (const auto& network : bannerAds) {
        if (network && network->isAdReady()) {
            // Every network is cleared first, the chosen one included, so hiding must leave a
            // loaded banner showable.
            DestroyBannerAd();
            network->ShowBannerAd(pos);
            return;
        }
    }
}

void BannerAdsManager::DestroyBannerAd() {
    for (const auto& network : bannerAds)
        if (network) network->DestroyBannerAd();
}

void BannerAdsManager::OnBannerReady(IBannerAds* ad) {
    for (const auto& network : bannerAds)
        if (network && network.Get() != ad) network->DestroyBannerAd();
}

}  // namespace wobblo
