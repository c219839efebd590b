/*
 * Asks the referenced brush for its name at each call, keeping no copy.
 */
#include "kit/LineConfig.hpp"

#include "kit/brushes/Brush.hpp"

namespace kit {

std::string LineConfig::BrushName() const {
    Brush* b = brush.Get();
    return b != nullptr ? b->BrushName() : std::string();
}

}  // namespace kit
