#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/graphics/Texture.hpp"

namespace engine {

// Decodes the kind of PNG that pictures almost always are (8-bit RGB or RGBA, not interlaced, no
// transparency chunk, every chunk intact) with one inflate over the whole image and the row filters
// undone here. libpng inflates row by row, which keeps zlib off its fast path and costs about half
// of the time of a small picture.
//
// nullptr for anything else, damaged or merely unusual: the caller then asks libpng, which stays
// the judge of every file this does not take. What this returns is what libpng would make.
std::shared_ptr<Texture> DecodeSimplePng(std::span<const std::uint8_t> bytes);

}  // namespace engine
