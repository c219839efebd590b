#pragma once

#include <memory>

#include "engine/graphics/Texture.hpp"

namespace kit {

// A copy of `source` at another size: averaged over each target pixel's footprint when shrinking
// (an icon of a large page stays smooth), bilinear when growing.
std::shared_ptr<engine::Texture> Resample(const engine::Texture& source, int width, int height);

// Draws `over` (non-premultiplied alpha) onto `base` of the same size.
void CompositeOver(engine::Texture& base, const engine::Texture& over);

}  // namespace kit
