/*
 * Defines the run-wide page choice and input switch, and resets both.
 */
#include "kit/KitState.hpp"

namespace kit {

std::shared_ptr<PageConfig> KitState::selectedPage;
bool KitState::inputBlocked = false;

void KitState::Reset() {
    selectedPage.reset();
    inputBlocked = false;
}

}  // namespace kit
