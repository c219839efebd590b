#pragma once

#include "kit/brushes/Brush.hpp"

namespace kit {

// The neon brush: a line that glows on a dark page, a bright near-white core inside a soft halo of
// the line colour.
class NeonBrush : public DabBrush {
public:
    float haloReach = 2.2f;
    float haloOpacity = 0.55f;
    // How far the core goes from the colour to white.
    float coreWhiteness = 0.65f;

    NeonBrush() { hardness = 0.75f; }

protected:
    void Dab(Stroke& stroke, engine::Vector2 centre) override;
};

}  // namespace kit
