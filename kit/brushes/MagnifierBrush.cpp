/*
 * Turns drags into panning and short touches into zoom steps. Travel adds up over the whole touch,
 * so a finger that wanders and returns still counts as a drag.
 */
#include "kit/brushes/MagnifierBrush.hpp"

#include "engine/core/Engine.hpp"
#include "kit/CanvasController.hpp"

namespace kit {

void MagnifierBrush::OnPointerDown(Stroke&, engine::Vector2) { _travel = 0; }

void MagnifierBrush::OnPointerMove(Stroke& stroke, engine::Vector2) {
    _travel += stroke.screenDelta.Length();
    stroke.Canvas().PanByScreen(stroke.screenDelta);
}

void MagnifierBrush::OnPointerUp(Stroke& stroke, engine::Vector2 point) {
    // A finger that hardly moved meant a tap.
    if (_travel > 12) return;
    const double now = engine::Engine::Current().UnscaledTime();
    const bool second = now - _lastTap <= doubleTapSeconds;
    // Forgetting the time after a double tap stops a third from pairing with it: taps at 10.0,
    // 10.3 and 10.5 give single, double, single.
    _lastTap = second ? -1e9 : now;
    if (second) {
        stroke.Canvas().ShowWholePage(wholePageSeconds);
        return;
    }
    CanvasCamera& camera = stroke.Canvas().Camera();
    if (camera.zoom >= camera.maxZoom - 1e-3f)
        camera.Reset();
    else
        camera.ZoomAround(point, tapZoom);
    stroke.Canvas().ApplyCamera();
}

}  // namespace kit
