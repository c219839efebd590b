#pragma once

#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

class Graphic;
class SceneObject;

// The kinds of UI events, numbered as the scene data and the event triggers number them.
enum class EventTriggerType {
    PointerEnter = 0, PointerExit = 1, PointerDown = 2, PointerUp = 3, PointerClick = 4, Drag = 5, Drop = 6,
    Scroll = 7, UpdateSelected = 8, Select = 9, Deselect = 10, Move = 11, InitializePotentialDrag = 12,
    BeginDrag = 13, EndDrag = 14, Submit = 15, Cancel = 16,
};

// One hit of the pointer on a graphic, with its place in the drawing order (higher is on top).
struct RaycastResult {
    Ref<SceneObject> object;
    Ref<Graphic> graphic;
    int sortingOrder = 0;
    int depth = 0;
    Vector2 screenPosition;

    bool IsValid() const { return object.IsAlive(); }
};

// What a UI event handler learns about the pointer. Every kind of event carries it: selection and
// submit events get the primary pointer's data as it stands.
struct PointerEventData {
    enum class InputButton { Left, Right, Middle };

    int pointerId = 0;
    InputButton button = InputButton::Left;
    // Screen pixels, y up.
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    int clickCount = 0;
    // Unscaled time of the last press that counted as a click.
    double clickTime = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    // A handler of InitializePotentialDrag may clear it to drag from the first pixel.
    bool useDragThreshold = true;

    // The object that took the press (handles down or click), the object that a release over it
    // clicks, the object under the pointer at the press, the object that takes the drag, and the
    // object the pointer is over.
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> pointerClick;
    Ref<SceneObject> rawPointerPress;
    Ref<SceneObject> pointerDrag;
    Ref<SceneObject> pointerEnter;
    // Every object entered by the pointer, from the one hit up through its parents.
    std::vector<Ref<SceneObject>> hovered;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    // A handler marks the event used; bubbling and later handlers of the same dispatch still run.
    bool used = false;
    void Use() { used = true; }

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace engine
