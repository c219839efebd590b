#include "app/ads/AdLinkGate.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Application.hpp"

namespace wobblo {

void AdLinkGate::OpenAdvertisedLink(const std::string& url) {
    if (url.empty()) return;
    if (!PassParentalGate) {
        engine::Log::Debug("Advertisement link not opened: it waits for the parental gate");
        return;
    }
    PassParentalGate([url] { engine::Application::OpenURL(url); });
}

}  // namespace wobblo
