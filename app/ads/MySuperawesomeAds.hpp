#pragma once

#include <cstdint>
#include <string>

#include "app/ads/IBannerAds.hpp"
#include "app/ads/IInterestialAds.hpp"
#include "app/ads/IRewardVideoAds.hpp"
#include "engine/ads/AdUnit.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace wobblo {

// SuperAwesome: a banner that always sits at the bottom, a video (played also when an
// interstitial is asked for and a video is there) and an interstitial, by placement numbers of
// the build settings. Every closed advertisement is followed by a new load of its placement.
class MySuperawesomeAds : public engine::Component, public IInterestialAds, public IRewardVideoAds, public IBannerAds {
public:
    engine::Ref<engine::AdUnit> banner;
    bool isBannerReady = false;

    virtual void RequestInterestialAd();
    virtual void RequestRewardVideo();

    bool IsInterestialReady() override { return _interstitial && _interstitial->IsLoaded(); }
    bool IsRewardVideoReady() override { return _video && _video->IsLoaded(); }
    void ShowRewardVideo() override;
    void ShowInterestialAd() override;
    void ShowBannerAd(BannerPos pos) override;
    void DestroyBannerAd() override;
    bool isAdReady() override { return isBannerReady; }

protected:
    void Start() override;

private:
    enum class Kind { Banner, Interstitial, Video };
    void OnEvent(Kind kind, const std::string& event);
    void Attach(engine::AdUnit& unit, Kind kind);
    // A placement that is loaded already answers adAlreadyLoaded instead of loading again.
    void LoadPlacement(engine::AdUnit& unit, Kind kind, std::int32_t placement);
    std::int32_t Placement(Kind kind) const;

    engine::Ref<engine::AdUnit> _interstitial;
    engine::Ref<engine::AdUnit> _video;
};

}  // namespace wobblo
