#include "kit/brushes/NeonBrush.hpp"

#include "kit/LineConfig.hpp"

namespace kit {

void NeonBrush::Dab(Stroke& stroke, engine::Vector2 centre) {
    const float radius = Radius(stroke);
    const RegionLimit limit = stroke.Limit(regionLimited);
    PaintSource halo = Source(stroke);
    // Halo and core keep masks of their own: each evens out over the stroke by itself.
    stroke.Stamp({centre, radius * haloReach, 0, haloOpacity}, halo, limit, nullptr, 1);
    PaintSource core = halo;
    for (int c = 0; c < 3; ++c)
        core.rgba[c] = static_cast<std::uint8_t>(core.rgba[c] + (255 - core.rgba[c]) * coreWhiteness);
    stroke.Stamp({centre, radius * 0.6f, hardness, 1}, core, limit, nullptr, 0);
}

}  // namespace kit
