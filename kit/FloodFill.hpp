#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/graphics/Texture.hpp"
#include "kit/RegionMap.hpp"

namespace kit {

// Scanline flood fill over a grid of `width` by `height`: the runs of cells connected to the seed
// (4-neighbourhood) for which `open(x, y)` holds. No cell is visited twice.
std::vector<Span> ScanlineFloodFill(int width, int height, int seedX, int seedY,
                                    const std::function<bool(int, int)>& open);

// The same over the walls of an outline: a pixel is open while its alpha is below `wallAlpha`.
std::vector<Span> FloodFillInsideOutline(const engine::Texture& outline, int seedX, int seedY, int wallAlpha = 128);

// Writes `rgba` (bytes r, g, b, a) over the runs and returns the rectangle they cover.
engine::RectInt FillSpans(engine::Texture& target, const std::vector<Span>& spans, std::uint32_t rgba);

// Packs a colour into the four bytes of a texture pixel.
std::uint32_t PackColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);

}  // namespace kit
