#pragma once

#include <vector>

#include "engine/math/Vector.hpp"
#include "engine/ui/PointerEventData.hpp"

namespace engine {

class Graphic;
class RectTransform;
class SceneObject;

// True when the screen point lies inside the rectangle's world quad (edges included), so that a
// turned or scaled rectangle is hit where it is drawn.
bool RectContainsScreenPoint(RectTransform& rect, Vector2 screenPoint);

// True when nothing above the object stops hits at this point: every RectMask2D above it contains
// the point and no canvas group above it lets hits through.
bool IsPointUnmasked(SceneObject& object, Vector2 screenPoint);
bool BlocksRaycasts(SceneObject& object);

// Every graphic that takes hits at the point, topmost first: canvases from the top of the drawing
// order down, and within a canvas the graphic drawn last first.
std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

}  // namespace engine
