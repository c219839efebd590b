#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/math/Color.hpp"

namespace kit {

class Brush;

// What the next stroke paints with: the brush, its colour, its texture (texture, pattern and stamp
// brushes) and its size in page pixels across. Tool buttons and swatches set it.
class LineConfig : public engine::Component {
public:
    engine::Ref<Brush> brush;
    engine::Color color = engine::Color::Black();
    std::shared_ptr<engine::Texture> texture;
    float size = 24;

    Brush* GetBrush() const { return brush.Get(); }
    // The brush's object name, or empty without one.
    std::string BrushName() const;
};

}  // namespace kit
