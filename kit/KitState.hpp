#pragma once

#include <memory>
#include <string>

#include "kit/PageConfig.hpp"

namespace kit {

// What the page opener tells the colouring screen, and the switch that stops painting input while
// something else (a size picker, a question) has the child's attention. Class-wide, for the run.
class KitState {
public:
    static std::shared_ptr<PageConfig> selectedPage;
    static bool neonMode;
    static bool selfieMode;
    static bool advancedEraser;
    static std::string thumbnailId;
    // While set the canvas ignores touches.
    static bool inputBlocked;

    // What switching the canvas off forgets: the three flags and the thumbnail id.
    static void ClearPageFlags();
    // Everything, for a fresh start (tests).
    static void Reset();
};

}  // namespace kit
