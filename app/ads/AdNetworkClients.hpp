#pragma once

#include <string>

#include "engine/ads/AdUnit.hpp"
#include "engine/core/Component.hpp"

namespace wobblo {

// The ad networks' client libraries as the adapters meet them: each network's profile (its name at
// the ad server and how long it takes to answer) and its advertisements as units on the adapter's
// scene object.
struct AdNetworkClients {
    // The setting "ad_origin", or the content server (the bundled sample server serves house
    // advertisements).
    static std::string AdOrigin();

    static engine::AdNetworkConfig Google();
    static engine::AdNetworkConfig Appodeal(std::string appKey);
    static engine::AdNetworkConfig Kidoz(std::string appKey);
    static engine::AdNetworkConfig SuperAwesome();

    // A unit on its own child object of `owner`, its taps going through the parental gate.
    static engine::AdUnit* MakeUnit(engine::Component& owner, const std::string& name, engine::AdFormat format,
                                    const engine::AdNetworkConfig& network);
    static engine::AdBannerPosition ToScreen(bool top) {
        return top ? engine::AdBannerPosition::Top : engine::AdBannerPosition::Bottom;
    }
    static const char* TrueFalse(bool value) { return value ? "True" : "False"; }
};

}  // namespace wobblo
