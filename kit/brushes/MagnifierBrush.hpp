#pragma once

#include "kit/brushes/Brush.hpp"

namespace kit {

// Moves and scales the view instead of painting: a drag moves the page under the finger, a tap
// zooms in around the point (and back out to the whole page once fully zoomed), and a double tap
// goes back to the whole page. Pinch and wheel zoom with any brush.
class MagnifierBrush : public Brush {
public:
    float tapZoom = 2;
    // A second tap within this many seconds of the first is a double tap.
    double doubleTapSeconds = 0.35;
    float wholePageSeconds = 0.35f;

    bool PaintsPixels() const override { return false; }
    void OnPointerDown(Stroke& stroke, engine::Vector2 point) override;
    void OnPointerMove(Stroke& stroke, engine::Vector2 point) override;
    void OnPointerUp(Stroke& stroke, engine::Vector2 point) override;

private:
    float _travel = 0;
    double _lastTap = -1e9;
};

}  // namespace kit
