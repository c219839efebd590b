/*
 * Assembles the object that carries the ad network adapters and the two ad managers. The
 * "ad_networks" setting, or the built-in list without one, gives the adapter names, and each known
 * name becomes a child object with that adapter on it, in list order. A call made while an
 * AdsManager exists returns that manager's object and builds nothing.
 */
#include <sstream>
#include <string>
#include <vector>

#include "app/ads/AdsManager.hpp"
#include "app/ads/BannerAdsManager.hpp"
#include "app/ads/MyAdEx.hpp"
#include "app/ads/MyAppodealAds.hpp"
#include "app/ads/MyKidoz.hpp"
#include "app/ads/MyReadAdEx.hpp"
#include "app/ads/MySuperawesomeAds.hpp"
#include "app/scenes/Scenes.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Settings.hpp"

namespace wobblo::scenes {

using engine::SceneObject;

namespace {

// The children's networks come first: they are made for this audience.
const std::vector<std::string> kDefaultNetworks = {"MySuperawesomeAds", "MyKidoz", "MyAdEx", "MyReadAdEx", "MyAppodealAds"};

// The child is created before the name is checked, so an unknown name has to remove it again;
// otherwise an empty child would stay under the parent.
bool AddAdapter(SceneObject* parent, const std::string& name) {
    SceneObject* object = SceneObject::Create(name, parent);
    if (name == "MyAdEx") return object->AddComponent<MyAdEx>() != nullptr;
    if (name == "MyReadAdEx") return object->AddComponent<MyReadAdEx>() != nullptr;
    if (name == "MyAppodealAds") return object->AddComponent<MyAppodealAds>() != nullptr;
    if (name == "MyKidoz") return object->AddComponent<MyKidoz>() != nullptr;
    if (name == "MySuperawesomeAds") return object->AddComponent<MySuperawesomeAds>() != nullptr;
    engine::Log::Warning("There is no ad network adapter '" + name + "'");
    engine::DestroyImmediate(object);
    return false;
}

}  // namespace

std::vector<std::string> AdNetworkNames() {
    const engine::Settings::Json* setting = engine::Settings::Find("ad_networks");
    // Only an absent setting brings the defaults; an empty list, or a value that is neither list
    // nor text, gives no adapters at all.
    if (setting == nullptr) return kDefaultNetworks;
    std::vector<std::string> names;
    if (setting->is_array()) {
        for (const auto& name : *setting)
            if (name.is_string()) names.push_back(name.get<std::string>());
    } else if (setting->is_string()) {
        // From the command line: "MyAdEx,MyKidoz".
        std::stringstream list(setting->get<std::string>());
        // Empty parts are dropped, so "MyAdEx,,MyKidoz" gives two names, but spaces are kept and
        // would stop a name from matching.
        for (std::string name; std::getline(list, name, ',');)
            if (!name.empty()) names.push_back(name);
    }
    return names;
}

SceneObject* AddAdNetworks() {
    if (AdsManager::HasInstance()) return &AdsManager::Instance().GetSceneObject();
    SceneObject* object = SceneObject::Create("AdNetworks");
    // The adapters are in place, in their order, before the managers collect them.
    object->SetActive(false);
    for (const std::string& name : AdNetworkNames()) AddAdapter(object, name);
    object->AddComponent<AdsManager>();
    object->AddComponent<BannerAdsManager>();
    object->SetActive(true);
    return object;
}

}  // namespace wobblo::scenes
