#pragma once

#include <memory>

#include "engine/graphics/Texture.hpp"
#include "engine/math/Rect.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

// Draws a texture as it is, or the part of it that `uvRect` names (fractions of the texture, y up).
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine
