#pragma once

#include <memory>

#include "engine/graphics/Sprite.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // From 0 to 1: how much of a filled image shows.
    float fillAmount = 1;
    bool preserveAspect = false;
    // A sliced image without its middle part: a frame, or a shadow whose middle lies under an
    // opaque card anyway and would only cost drawing.
    bool fillCenter = true;
};

}  // namespace engine
