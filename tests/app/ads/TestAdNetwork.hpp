#pragma once

#include <string>
#include <vector>

#include "app/ads/AdsManager.hpp"
#include "app/ads/BannerAdsManager.hpp"
#include "app/ads/IBannerAds.hpp"
#include "app/ads/IInterestialAds.hpp"
#include "app/ads/IRewardVideoAds.hpp"
#include "engine/core/Component.hpp"

namespace testsupport {

// An in-process ad network of all three kinds. Tests say what is loaded and close what is shown;
// every call from a manager goes into the shared journal as "<object name>.<call>".
class TestAdNetwork : public engine::Component,
                      public wobblo::IInterestialAds,
                      public wobblo::IRewardVideoAds,
                      public wobblo::IBannerAds {
public:
    bool interstitialLoaded = false;
    bool videoLoaded = false;
    bool bannerLoaded = false;
    int interstitialShows = 0;
    int videoShows = 0;
    std::vector<std::string>* journal = nullptr;

    void ShowInterestialAd() override {
        ++interstitialShows;
        Note("interstitial");
    }
    bool IsInterestialReady() override { return interstitialLoaded; }
    void ShowRewardVideo() override {
        ++videoShows;
        Note("video");
    }
    bool IsRewardVideoReady() override { return videoLoaded; }
    void ShowBannerAd(wobblo::BannerPos pos) override { Note(pos == wobblo::BannerPos::TOP ? "show TOP" : "show BOTTOM"); }
    void DestroyBannerAd() override { Note("destroy"); }
    bool isAdReady() override { return bannerLoaded; }

    // What a network does when its full-screen advertisement closes.
    static void Close() { wobblo::AdsManager::Instance().OnComplete(); }
    static void CloseEarly() { wobblo::AdsManager::Instance().OnInComplete(); }

private:
    void Note(const std::string& call) {
        if (journal != nullptr) journal->push_back(GetSceneObject().GetName() + "." + call);
    }
};

// Builds a manager's object with one child network per name, in that order; the networks are in
// place before the manager's creation step collects them.
template <class Manager>
std::vector<TestAdNetwork*> MakeManagerWithNetworks(const std::vector<std::string>& names,
                                                    std::vector<std::string>* journal = nullptr) {
    engine::SceneObject* root = engine::SceneObject::Create("Ads");
    root->SetActive(false);
    std::vector<TestAdNetwork*> networks;
    for (const auto& name : names) {
        auto* network = engine::SceneObject::Create(name, root)->AddComponent<TestAdNetwork>();
        network->journal = journal;
        networks.push_back(network);
    }
    root->AddComponent<Manager>();
    root->SetActive(true);
    return networks;
}

}  // namespace testsupport
