#pragma once

#include "kit/brushes/Brush.hpp"

namespace kit {

// "Brush Tool": a soft round brush in the line colour, as wide as the line size.
class SoftBrush : public DabBrush {
public:
    SoftBrush() { hardness = 0.6f; }
};

}  // namespace kit
