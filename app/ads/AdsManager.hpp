#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/ads/AdNetworkRef.hpp"
#include "app/ads/IInterestialAds.hpp"
#include "app/ads/IRewardVideoAds.hpp"
#include "app/core/GenericSingleton.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"

namespace wobblo {

// Decides when a full-screen advertisement (interstitial or rewarded video) appears, shows it
// through the first network that has one loaded, covers the screen with the activity loader while
// it is up and runs the caller's step once it has closed. The networks sit under the manager's
// scene object; their order there is their priority.
class AdsManager : public GenericManager<AdsManager> {
public:
    using ListenerId = engine::Event<bool>::ListenerId;

    std::vector<AdNetworkRef<IInterestialAds>> interestialAds;
    std::vector<AdNetworkRef<IRewardVideoAds>> rewardAds;
    std::function<void()> onComplete;
    // Alternation of ShowAdIfApplicable; deliberately not saved, so every run starts at 0.
    std::int32_t callerCount = 0;
    bool netAvailable = false;
    engine::Event<bool> _AdReady;

    // The gate the system calls: every second call that finds the device online with an
    // interstitial loaded shows it; every other call runs `step` at once.
    void ShowAdIfApplicable(std::function<void()> step);
    void ShowInterestial(std::function<void()> step);
    void ShowRewardVideo(std::function<void()> step);
    void ShowAd(std::function<void()> step, bool preferRewardVideo);

    bool IsInterestialReady() const;
    bool IsRewardVideoReady() const;
    bool IsAdReady() const;
    // Advances the alternation counter; true when this call is a showing one.
    bool IsAdApplicable();

    bool NetAvailable() const { return netAvailable; }
    void SetNetAvailable(bool value);

    // A new listener hears the current IsAdReady() at once.
    ListenerId AddAdReadyListener(std::function<void(bool)> listener, const void* owner = nullptr);
    void RemoveAdReadyListener(ListenerId id);
    void RemoveAdReadyListeners(const void* owner);

    // From the networks: the full-screen advertisement has closed; OnInComplete for a rewarded
    // video that was not watched to the end.
    void OnComplete();
    void OnInComplete();

    // A connectivity sample, true when online.
    void HandleStatusChangedDelegate(bool newStatus);

    // The counter step shared by ShowAdIfApplicable and IsAdApplicable: 0 goes to 1 and passes,
    // 1 goes back to 0 and shows.
    static bool AdvanceAlternation(std::int32_t& callerCount);
    static std::string NetStatusLogLine(bool newStatus, bool currentStatus);

protected:
    void OnSingletonCreate() override;
    void Start() override;
    void OnDestroy() override;

private:
    void PreShowingFullScreenAds();
    void PostShowingFullScreenAds();
    void OnSceneChange(engine::Scene& scene, engine::LoadSceneMode mode);
    void RestartReadinessPoll();
    engine::Task ReadinessPoll();

    engine::TaskHandle _readinessPoll;
    bool _listensToScenes = false;
};

}  // namespace wobblo
