/*
 * Builds the profile each ad adapter passes to its units and creates those units as children of
 * the adapter's scene object. A profile combines a network name, the shared ad origin, a scaled
 * answer delay and, for some networks, an app key.
 */
#include "app/ads/AdNetworkClients.hpp"

#include "app/ads/AdLinkGate.hpp"
#include "app/core/ContentServer.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/platform/Settings.hpp"

namespace wobblo {

namespace {

// Each network answers in its own time; a setting may speed them all up or slow them down.
float Delay(float seconds) {
    // The setting is a percentage: at 50, Google's 0.5 seconds become 0.25, and at 200 they become
    // 1. It is read whenever a profile is built, so a later change does not reach profiles already
    // made.
    const long long percent = engine::Settings::GetInt("ad_delay_percent", 100);
    return seconds * static_cast<float>(percent) / 100.0f;
}

engine::AdNetworkConfig Network(std::string name, float delay, std::string appKey = {}) {
    return engine::AdNetworkConfig{
        .name = std::move(name), .origin = AdNetworkClients::AdOrigin(), .loadDelaySeconds = Delay(delay),
        .appKey = std::move(appKey)};
}

}  // namespace

std::string AdNetworkClients::AdOrigin() { return engine::Settings::GetString("ad_origin", ContentServer::Origin()); }

engine::AdNetworkConfig AdNetworkClients::Google() { return Network("google", 0.5f); }
engine::AdNetworkConfig AdNetworkClients::Appodeal(std::string appKey) { return Network("appodeal", 1.0f, std::move(appKey)); }
engine::AdNetworkConfig AdNetworkClients::Kidoz(std::string appKey) { return Network("kidoz", 1.5f, std::move(appKey)); }
engine::AdNetworkConfig AdNetworkClients::SuperAwesome() { return Network("superawesome", 1.0f); }

engine::AdUnit* AdNetworkClients::MakeUnit(engine::Component& owner, const std::string& name, engine::AdFormat format,
                                           const engine::AdNetworkConfig& network) {
    // A scene object per unit lets an adapter destroy one advertisement, as GoogleAdsAdapter does
    // before each new load, without touching itself or its other units.
    auto* unit = engine::SceneObject::Create(name, &owner.GetSceneObject())->AddComponent<engine::AdUnit>();
    unit->network = network;
    unit->format = format;
    unit->Clicked.AddListener([](std::string link) { AdLinkGate::OpenAdvertisedLink(link); });
    return unit;
}

}  // namespace wobblo
