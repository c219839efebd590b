#pragma once

#include <memory>

#include "kit/brushes/Brush.hpp"

namespace kit {

// "StampBrush" and "StampBrush (RegionSupport)": prints a picture where the finger goes down. The
// picture is `stamp`, or the line texture when none is set.
class StampBrush : public Brush {
public:
    std::shared_ptr<engine::Texture> stamp;
    // Across, against the line size.
    float scale = 4;
    // Takes the line colour instead of the picture's own colours.
    bool tinted = false;

    void OnPointerDown(Stroke& stroke, engine::Vector2 point) override;
};

}  // namespace kit
