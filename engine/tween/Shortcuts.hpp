#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class CanvasGroup;
class Graphic;
class RectTransform;
class Text;
}  // namespace engine

namespace engine::tween {

// What a transform tween moves, and what it dies with: a scene object, or a component (the tween
// then also dies with the component).
struct TransformTarget {
    TransformTarget(SceneObject& object) : owner(object), transform(object.GetTransform()) {}
    TransformTarget(Component& component) : owner(component), transform(component.GetTransform()) {}
    Object& owner;
    Transform& transform;
};

// Every shortcut binds its tween to the object it moves, so the tween dies with it.
Tween Fade(CanvasGroup& group, float alpha, float duration);
// The alpha of the graphic's colour.
Tween Fade(Graphic& graphic, float alpha, float duration);
Tween ColorTo(Graphic& graphic, Color color, float duration);

// World position.
Tween Move(TransformTarget target, Vector3 position, float duration);
Tween MoveX(TransformTarget target, float x, float duration);
Tween MoveY(TransformTarget target, float y, float duration);
Tween LocalMove(TransformTarget target, Vector3 position, float duration);
Tween LocalMoveX(TransformTarget target, float x, float duration);
Tween LocalMoveY(TransformTarget target, float y, float duration);
// Local scale; the uniform form is a tween of the whole vector to (scale, scale, scale).
Tween Scale(TransformTarget target, float scale, float duration);
Tween Scale(TransformTarget target, Vector3 scale, float duration);
// Local Euler angles in degrees, moved as plain numbers (a turn to 360 spins all the way round).
Tween LocalRotate(TransformTarget target, Vector3 eulerAngles, float duration);

// The anchored position and the pivot of a UI rectangle.
Tween AnchorMove(RectTransform& rect, Vector2 position, float duration);
Tween AnchorMoveX(RectTransform& rect, float x, float duration);
Tween AnchorMoveY(RectTransform& rect, float y, float duration);
Tween PivotX(RectTransform& rect, float x, float duration);

// A number moving from `from` to `to`, handed to `onValue` on every move.
Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
// Types `text` into the widget character by character over the duration, at an even pace (linear
// unless given another ease). A character of several UTF-8 bytes appears whole.
Tween TypeText(Text& widget, std::string text, float duration);

}  // namespace engine::tween
