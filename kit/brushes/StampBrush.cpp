/*
 * Prints one picture per pointer-down, centred on the point, telling the stroke which box will
 * change before painting into it.
 */
#include "kit/brushes/StampBrush.hpp"

#include <cmath>

#include "kit/LineConfig.hpp"

namespace kit {

void StampBrush::OnPointerDown(Stroke& stroke, engine::Vector2 point) {
    const engine::Texture* picture = stamp ? stamp.get() : stroke.Line().texture.get();
    if (picture == nullptr || picture->GetWidth() <= 0) return;
    const float size = stroke.Line().size * scale;
    // A size of 40 gives 21, a box 42 across; the extra pixel covers the point's truncated
    // fraction.
    const int half = static_cast<int>(std::ceil(size / 2)) + 1;
    stroke.WillChange({static_cast<int>(point.x) - half, static_cast<int>(point.y) - half, 2 * half, 2 * half});
    std::uint8_t tint[4] = {255, 255, 255, 255};
    if (tinted) ColorBytes(stroke.Line().color, tint);
    stroke.Changed(StampImage(stroke.Paint(), *picture, point, size, tint, stroke.Limit(regionLimited)));
}

}  // namespace kit
