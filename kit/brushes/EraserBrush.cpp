/*
 * Erases by painting the start picture back through the ordinary dab path.
 */
#include "kit/brushes/EraserBrush.hpp"

namespace kit {

PaintSource EraserBrush::Source(const Stroke& stroke) const {
    PaintSource source;
    source.kind = PaintSource::Kind::PageImage;
    source.image = &stroke.Start();
    return source;
}

void AdvancedEraserBrush::Dab(Stroke& stroke, engine::Vector2 centre) {
    // Radius 10 becomes 16 here, while dab spacing still follows the unscaled radius.
    stroke.Stamp({centre, Radius(stroke) * reach, hardness, opacity}, Source(stroke), stroke.Limit(regionLimited));
}

}  // namespace kit
