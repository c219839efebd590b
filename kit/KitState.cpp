/*
 * Defines the shared page state; ClearPageFlags leaves the selected page and the input block
 * alone, and Reset builds on it to clear those too.
 */
#include "kit/KitState.hpp"

namespace kit {

std::shared_ptr<PageConfig> KitState::selectedPage;
bool KitState::neonMode = false;
bool KitState::selfieMode = false;
bool KitState::advancedEraser = false;
std::string KitState::thumbnailId;
bool KitState::inputBlocked = false;

void KitState::ClearPageFlags() {
    neonMode = false;
    selfieMode = false;
    advancedEraser = false;
    thumbnailId.clear();
}

void KitState::Reset() {
    ClearPageFlags();
    selectedPage.reset();
    inputBlocked = false;
}

}  // namespace kit
