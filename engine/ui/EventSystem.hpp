#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/PointerEventData.hpp"

namespace engine {

class SceneObject;

// Turns the pointer into UI events, once per frame after the input: what the pointer is over
// (enter, exit), presses and releases (down, up, click with a click count), drags past a
// threshold (initialize, begin, drag, end, drop) and the wheel (scroll). It also keeps the
// selected object, which hears select and deselect, an update every frame, and submit and cancel.
//
// One per engine, made on first use. The pointer is the mouse, which a single touch drives; its
// left button is the one that presses.
class EventSystem {
public:
    static EventSystem& Current();
    // The engine's event system when it already exists.
    static EventSystem* Find();
    // Forgets the event system (the engine is going away).
    static void Discard();

    // How far (screen pixels) the pointer moves from the press before a drag begins.
    float dragThreshold = 10;
    // Presses closer together than this (seconds) on the same object count up the click count.
    double multiClickTime = 0.3;
    // Whether "Submit" and "Cancel" go to the selected object.
    bool sendNavigationEvents = true;
    // Raised with the screen point when the pointer goes down, before anything is hit. A screen
    // whose controls are still sliding into place settles them here, so the press lands on the
    // control the finger was aimed at rather than on wherever the animation had got to.
    Event<Vector2> pressing;

    SceneObject* GetCurrentSelectedObject() const { return _selected.Get(); }
    // Deselects the previous object and selects this one (null selects nothing).
    void SetSelectedObject(SceneObject* object);
    // True when the pointer is over a graphic that takes hits.
    bool IsPointerOverUI() const { return _pointer.pointerCurrentRaycast.IsValid(); }
    const PointerEventData& GetPointerEventData() const { return _pointer; }

    // The frame's events; the UI system calls it.
    void Process();

private:
    void Press(SceneObject* over);
    void Release(SceneObject* over);
    void Drag();
    void EnterAndExit(SceneObject* newEnter);
    void SendSelectedEvents();
    void DeselectIfSelectionChanged(SceneObject* over);

    PointerEventData _pointer;
    bool _hasPosition = false;
    Ref<SceneObject> _lastPress;
    Ref<SceneObject> _selected;
    bool _selecting = false;
};

}  // namespace engine
