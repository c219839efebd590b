#pragma once

#include "kit/brushes/Brush.hpp"

namespace kit {

// Moves and scales the view instead of painting: a drag moves the page under the finger, a tap
// zooms in around the point (and back out to the whole page once fully zoomed). Pinch and wheel
// zoom with any brush.
class MagnifierBrush : public Brush {
public:
    float tapZoom = 2;

    bool PaintsPixels() const override { return false; }
    void OnPointerDown(Stroke& stroke, engine::Vector2 point) override;
    void OnPointerMove(Stroke& stroke, engine::Vector2 point) override;
    void OnPointerUp(Stroke& stroke, engine::Vector2 point) override;

private:
    float _travel = 0;
};

}  // namespace kit
