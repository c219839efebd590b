#pragma once

#include <cstdint>
#include <vector>

#include "engine/graphics/Texture.hpp"
#include "engine/math/Vector.hpp"
#include "kit/RegionMap.hpp"

namespace kit {

// One round print of a brush, in page pixels (rows from the top).
struct DabShape {
    engine::Vector2 centre;
    float radius = 10;
    // 1 is a hard disc (still anti-aliased at the rim); 0 fades from the centre out.
    float hardness = 0.8f;
    float opacity = 1;
};

// Where a dab takes each pixel's colour from.
struct PaintSource {
    enum class Kind { Solid, PageImage, Tiled };
    Kind kind = Kind::Solid;
    // The colour (Solid) or the tint multiplied into the image (Tiled).
    std::uint8_t rgba[4] = {0, 0, 0, 255};
    // PageImage: a picture of the page's size, read at the same pixel (the eraser's start picture).
    // Tiled: a texture repeated over the page.
    const engine::Texture* image = nullptr;
};

// Keeps the strongest coverage each pixel got in the stroke so far. Dabs overlap heavily along a
// path; blending each one over the last would darken the overlaps into beads, while raising a pixel
// only to the stroke's strongest coverage gives an even line at any dab spacing.
class StrokeMask {
public:
    StrokeMask() = default;
    StrokeMask(int width, int height) : _width(width), _height(height), _coverage(static_cast<std::size_t>(width) * height, 0) {}
    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    std::uint8_t* Row(int y) { return _coverage.data() + static_cast<std::size_t>(y) * _width; }
    std::uint8_t At(int x, int y) const { return _coverage[static_cast<std::size_t>(y) * _width + x]; }
    // Forgets the stroke, clearing only what it touched.
    void Reset();
    void Touch(engine::RectInt rect) { _touched = engine::RectInt::Union(_touched, rect); }

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _coverage;
    engine::RectInt _touched;
};

// Pixels a dab may write: with a map, only those of one area.
struct RegionLimit {
    const RegionMap* map = nullptr;
    std::uint32_t region = 0;
};

// The pixel rectangle a dab can reach, clipped to a page of this size.
engine::RectInt DabBounds(const DabShape& dab, int width, int height);

// Prints one dab into `target` through the stroke's mask. `grain`, when given, is a grey texture
// repeated over the page whose brightness thins the coverage (paper under a crayon). Returns the
// rectangle that may have changed.
engine::RectInt StampDab(engine::Texture& target, StrokeMask& mask, const DabShape& dab, const PaintSource& source,
                         RegionLimit limit = {}, const engine::Texture* grain = nullptr);

// The dab centres along a segment, one every `spacing` pixels. `carry` is how far the path went
// since the last dab; it is updated, so consecutive segments space their dabs evenly whatever the
// pointer's speed.
std::vector<engine::Vector2> InterpolateDabs(engine::Vector2 from, engine::Vector2 to, float spacing, float& carry);

// Prints `image` (tinted by `tint`, its alpha as coverage) centred at `centre`, scaled to `size`
// pixels across its longer side.
engine::RectInt StampImage(engine::Texture& target, const engine::Texture& image, engine::Vector2 centre, float size,
                           const std::uint8_t tint[4], RegionLimit limit = {});

}  // namespace kit
