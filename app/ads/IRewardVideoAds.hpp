#pragma once

namespace wobblo {

// A network that shows rewarded videos. It reports a video watched to the end with
// AdsManager::OnComplete and one closed early with AdsManager::OnInComplete.
class IRewardVideoAds {
public:
    virtual ~IRewardVideoAds() = default;
    virtual void ShowRewardVideo() = 0;
    virtual bool IsRewardVideoReady() = 0;
};

}  // namespace wobblo
