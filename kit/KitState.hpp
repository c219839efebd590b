#pragma once

#include <memory>

#include "kit/PageConfig.hpp"

namespace kit {

// What lives for the whole run: the page the opener chose, which the colouring screen takes when it
// is built (its kind and thumbnail id travel with it), and the switch that stops painting input
// while something else (a size picker, a question) has the child's attention.
class KitState {
public:
    // Stays chosen until the next page is opened.
    static std::shared_ptr<PageConfig> selectedPage;
    // While set the canvas ignores touches.
    static bool inputBlocked;

    // Everything, for a fresh start (tests).
    static void Reset();
};

}  // namespace kit
