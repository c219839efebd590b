/*
 * Takes the base brush's paint and turns it into a tiled image when the line has a texture with a
 * real size.
 */
#include "kit/brushes/TextureBrush.hpp"

#include "kit/LineConfig.hpp"

namespace kit {

PaintSource TextureBrush::Source(const Stroke& stroke) const {
    PaintSource source = DabBrush::Source(stroke);
    const engine::Texture* texture = stroke.Line().texture.get();
    if (texture == nullptr || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) return source;
    source.kind = PaintSource::Kind::Tiled;
    source.image = texture;
    // White replaces the base paint's colour, alpha included.
    if (!Tinted()) source.rgba[0] = source.rgba[1] = source.rgba[2] = source.rgba[3] = 255;
    return source;
}

}  // namespace kit
