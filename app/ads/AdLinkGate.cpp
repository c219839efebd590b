/*
 * Opens an advertisement's link only through the parental gate, keeping the advertisement screen
 * covered until the gate is left.
 */
#include "app/ads/AdLinkGate.hpp"

#include <memory>
#include <utility>

#include "engine/ads/AdScreen.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Application.hpp"

namespace wobblo {

void AdLinkGate::OpenAdvertisedLink(const std::string& url) {
    if (url.empty()) return;
    if (!PassParentalGate) {
        engine::Log::Debug("Advertisement link not opened: it waits for the parental gate");
        return;
    }
    engine::AdScreen::Cover();
    // Once only, whichever way the gate is left.
    auto covered = std::make_shared<bool>(true);
    // Copies of this callable share one flag through the pointer; the first call clears it, so
    // later calls do nothing.
    auto uncover = [covered] {
        if (std::exchange(*covered, false)) engine::AdScreen::Uncover();
    };
    PassParentalGate([url] { engine::Application::OpenURL(url); }, uncover, GateSortingOrder);
}

}  // namespace wobblo
