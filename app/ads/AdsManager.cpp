/*
 * Picks the advertisement network that shows next and keeps the single step to run afterwards.
 * Networks are asked in hierarchy order and the first ready one is used. Showing stores the step
 * in onComplete and starts the shared loader; OnComplete stops the loader and runs the step, while
 * OnInComplete and a scene load drop it. Going online starts a poll that reports true to the
 * _AdReady listeners once something is ready; going offline reports false at once.
 */
#include "app/ads/AdsManager.hpp"

#include <utility>

#include "app/content/QXInternet.hpp"
#include "app/core/DelegatesExtensions.hpp"
#include "app/ui/UILoader.hpp"
#include "engine/core/Log.hpp"

namespace wobblo {

namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }
}  // namespace

// Says yes to every second call: from 0 it returns false and stores 1, from 1 it returns true and
// stores 0. Comparing with != 0 also treats negative odd counts as odd, since -1 % 2 is -1.
bool AdsManager::AdvanceAlternation(std::int32_t& callerCount) {
    const std::int32_t c = callerCount;
    const bool odd = c % 2 != 0;
    callerCount = odd ? 0 : c + 1;
    return odd;
}

std::string AdsManager::NetStatusLogLine(bool newStatus, bool currentStatus) {
    std::string line = newStatus ? "**************** Net working QXinternet" : "**************** Net notworking QXinternet";
    line += TrueFalse(currentStatus);
    line += "newstatus";
    line += TrueFalse(newStatus);
    return line;
}

void AdsManager::OnSingletonCreate() {
    interestialAds = CollectAdNetworks<IInterestialAds>(GetSceneObject());
    rewardAds = CollectAdNetworks<IRewardVideoAds>(GetSceneObject());
}

void AdsManager::Start() {
    engine::SceneManager::SceneLoaded().AddListener(
        [this](engine::Scene& scene, engine::LoadSceneMode mode) { OnSceneChange(scene, mode); }, this);
    _listensToScenes = true;
    HandleStatusChangedDelegate(QXInternet::Status());
}

void AdsManager::OnDestroy() {
    if (_listensToScenes) engine::SceneManager::SceneLoaded().RemoveListeners(this);
    _listensToScenes = false;
}

// netAvailable follows the argument; the status read from QXInternet here only goes into the log
// line.
void AdsManager::HandleStatusChangedDelegate(bool newStatus) {
    engine::Log::Debug(NetStatusLogLine(newStatus, QXInternet::Status()));
    SetNetAvailable(newStatus);
}

void AdsManager::SetNetAvailable(bool value) {
    netAvailable = value;
    // Going offline leaves a running poll alone: IsAdReady is false without a connection, so the
    // poll just keeps waiting.
    if (value) {
        RestartReadinessPoll();
    } else if (_AdReady.HasListeners()) {
        _AdReady.Invoke(false);
    }
}

void AdsManager::RestartReadinessPoll() {
    // Stopping the old poll first keeps a single one alive; two would each report true.
    StopTask(_readinessPoll);
    _readinessPoll = StartTask(ReadinessPoll());
}

// No time limit: it ends only when something is ready, or is replaced by the next one.
engine::Task AdsManager::ReadinessPoll() {
    while (true) {
        co_await engine::WaitForSeconds(1);
        if (IsAdReady()) {
            if (_AdReady.HasListeners()) _AdReady.Invoke(true);
            co_return;
        }
    }
}

AdsManager::ListenerId AdsManager::AddAdReadyListener(std::function<void(bool)> listener, const void* owner) {
    const ListenerId id = _AdReady.AddListener(listener, owner);
    // The new listener hears the current state at once, before the caller has received its id.
    DelegatesExtensions::SafeInvoke(listener, IsAdReady());
    return id;
}

void AdsManager::RemoveAdReadyListener(ListenerId id) { _AdReady.RemoveListener(id); }
void AdsManager::RemoveAdReadyListeners(const void* owner) { _AdReady.RemoveListeners(owner); }

bool AdsManager::IsInterestialReady() const {
    for (const auto& network : interestialAds)
        if (network && network->IsInterestialReady()) return true;
    return false;
}

bool AdsManager::IsRewardVideoReady() const {
    for (const auto& network : rewardAds)
        if (network && network->IsRewardVideoReady()) return true;
    return false;
}

bool AdsManager::IsAdReady() const { return netAvailable && (IsRewardVideoReady() || IsInterestialReady()); }

// Asking moves the counter that ShowAdIfApplicable also uses, so each call changes the next
// answer.
bool AdsManager::IsAdApplicable() { return AdvanceAlternation(callerCount); }

// Calls made offline or with nothing loaded leave the counter alone, so the alternation counts
// only the openings where an advertisement could have come.
void AdsManager::ShowAdIfApplicable(std::function<void()> step) {
    if (netAvailable && IsInterestialReady()) {
        if (AdvanceAlternation(callerCount)) {
            ShowInterestial(std::move(step));
            return;
        }
    }
    DelegatesExtensions::SafeInvoke(step);
}

void AdsManager::ShowInterestial(std::function<void()> step) {
    onComplete = std::move(step);
    for (const auto& network : interestialAds) {
        if (network && network->IsInterestialReady()) {
            // The loader starts before the network is called: should the network finish within
            // that call, OnComplete's stop must find it already started.
            PreShowingFullScreenAds();
            network->ShowInterestialAd();
            return;
        }
    }
}

void AdsManager::ShowRewardVideo(std::function<void()> step) {
    onComplete = std::move(step);
    for (const auto& network : rewardAds) {
        if (network && network->IsRewardVideoReady()) {
            PreShowingFullScreenAds();
            network->ShowRewardVideo();
            return;
        }
    }
}

void AdsManager::ShowAd(std::function<void()> step, bool preferRewardVideo) {
    // With nothing ready the step is dropped without running, as is one stored earlier, whereas
    // ShowAdIfApplicable runs its step at once when it shows nothing.
    if (!IsAdReady()) {
        PostShowingFullScreenAds();
        onComplete = nullptr;
        return;
    }
    if (preferRewardVideo && IsRewardVideoReady()) {
        ShowRewardVideo(std::move(step));
    } else {
        ShowInterestial(std::move(step));
    }
}

void AdsManager::PreShowingFullScreenAds() {
    UILoader::StartShared();
}

void AdsManager::PostShowingFullScreenAds() {
    // Reading the status again restarts the poll when online, so listeners hear true again once a
    // next advertisement is ready.
    HandleStatusChangedDelegate(QXInternet::Status());
    UILoader::ForceStopShared();
}

void AdsManager::OnComplete() {
    PostShowingFullScreenAds();
    // Taken out before the call: a step that asks for another advertisement stores that one's step.
    std::function<void()> stored = std::exchange(onComplete, nullptr);
    DelegatesExtensions::SafeInvoke(stored);
}

void AdsManager::OnInComplete() {
    PostShowingFullScreenAds();
    onComplete = nullptr;
}

// Whatever the load mode, a step stored before the scene loaded is forgotten, so a late OnComplete
// finds nothing to run.
void AdsManager::OnSceneChange(engine::Scene&, engine::LoadSceneMode) { onComplete = nullptr; }

}  // namespace wobblo
