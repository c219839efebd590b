#pragma once

#include <functional>
#include <string>

#include "engine/ads/AdScreen.hpp"

namespace wobblo {

// Where a tap on an advertisement leads: a link out of a children's app goes through a grown-up.
// The gate shows at once, above the advertisement that was tapped, and has the back key while it
// is up; it runs `passed` only once it is passed (the link then opens through the safe URL
// opener), and `left` when it goes either way, so the child is back on the advertisement.
// Until the parent area provides the gate, advertisement links are logged and not opened.
class AdLinkGate {
public:
    // Above every full-screen advertisement.
    static constexpr int GateSortingOrder = engine::AdScreen::FullScreenSortingOrder + 100;

    static inline std::function<void(std::function<void()> passed, std::function<void()> left, int sortingOrder)>
        PassParentalGate;

    static void OpenAdvertisedLink(const std::string& url);
};

}  // namespace wobblo
