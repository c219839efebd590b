/*
 * Turns each frame's mouse or touch state into UI events. Process reads the input, finds the
 * object under the pointer, then runs hover, press, release, drag, scroll and selection events in
 * that order. The steps share one event record, _pointer, which is also handed to the handlers:
 * what Press stores there decides what Drag and Release do later. Handlers may destroy objects or
 * change the selection, so targets kept between calls are held as Ref and checked again before
 * use.
 */
#include "engine/ui/EventSystem.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/ExecuteEvents.hpp"
#include "engine/ui/GraphicRaycaster.hpp"
#include "engine/ui/UISystem.hpp"

namespace engine {
namespace {

std::unique_ptr<EventSystem>& Instance() {
    static std::unique_ptr<EventSystem> instance;
    return instance;
}

// Returns the nearest object that is an ancestor of both, counting each as its own ancestor: for a
// panel and a button inside it, that is the panel. Null means that nothing is shared, so a walk
// bounded by the result goes up to the root.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
    if (a == nullptr || b == nullptr) return nullptr;
    for (SceneObject* x = a; x != nullptr; x = x->GetParent())
        for (SceneObject* y = b; y != nullptr; y = y->GetParent())
            if (x == y) return x;
    return nullptr;
}

// Compares squares to avoid a root: with a threshold of 10, a move of (6, 8) gives 100 >= 100 and
// starts the drag.
bool ShouldStartDrag(Vector2 pressPosition, Vector2 position, float threshold, bool useThreshold) {
    if (!useThreshold) return true;
    const Vector2 d = position - pressPosition;
    return d.x * d.x + d.y * d.y >= threshold * threshold;
}

}  // namespace

EventSystem& EventSystem::Current() {
    auto& instance = Instance();
    if (!instance) instance = std::make_unique<EventSystem>();
    // Runs on every call, not just when the instance is made, so Install has to tolerate repeats.
    UISystem::Install();
    return *instance;
}

// Unlike Current, creates nothing: null before the first Current and after Discard.
EventSystem* EventSystem::Find() { return Instance().get(); }

void EventSystem::Discard() { Instance().reset(); }

void EventSystem::SetSelectedObject(SceneObject* object) {
    // A select or deselect handler that selects again would recurse without end.
    if (_selecting) return;
    if (_selected.Get() == object) return;
    _selecting = true;
    Ref<SceneObject> previous = _selected;
    // Changed before the handlers run, so a deselect handler already sees the new selection. If
    // that handler destroys the new object, the check below skips its select event.
    _selected = object;
    ExecuteEvents::Execute<IDeselectHandler>(previous.Get(), _pointer);
    if (_selected.Get() == object) ExecuteEvents::Execute<ISelectHandler>(object, _pointer);
    _selecting = false;
}

void EventSystem::Process() {
    PointerEventData& d = _pointer;
    const Vector2 position = Input::MousePosition();
    // The first frame has no earlier position to measure from, so it reports no movement.
    d.delta = _hasPosition ? position - d.position : Vector2{};
    d.position = position;
    _hasPosition = true;
    d.scrollDelta = Input::MouseScrollDelta();
    d.button = PointerEventData::InputButton::Left;
    d.used = false;

    const bool pressed = Input::GetMouseButtonDown(0);
    // Raised before the raycast, so the hits reflect whatever the listeners change.
    if (pressed) pressing.Invoke(position);

    std::vector<RaycastResult> hits = RaycastAll(position);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    SceneObject* over = d.pointerCurrentRaycast.object.Get();

    const bool released = Input::GetMouseButtonUp(0);
    // A lifted finger hovers nothing.
    const bool fingerLifted = Input::IsPointerTouch() && !Input::GetMouseButton(0);

    // A tap that begins and ends within one frame still enters its object here, before the press,
    // and leaves it after the release.
    if (!fingerLifted || pressed) EnterAndExit(over);
    if (pressed) Press(over);
    if (released) Release(over);
    if (fingerLifted) EnterAndExit(nullptr);
    Drag();
    if (d.scrollDelta.x != 0 || d.scrollDelta.y != 0) ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, d);
    SendSelectedEvents();
}

void EventSystem::Press(SceneObject* over) {
    PointerEventData& d = _pointer;
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;

    // Comes before the pointer-down event, so a selection made by that handler is not cleared
    // again.
    DeselectIfSelectionChanged(over);

    Ref<SceneObject> pressedObject = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, d);
    // An object that only clicks still takes the press.
    if (!pressedObject) pressedObject = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);

    const double now = Engine::Current().UnscaledTime();
    // Each press is timed from the one before: with a multiClickTime of 0.3, presses at 1.0, 1.2
    // and 1.4 on one object count 1, 2 and 3.
    if (pressedObject && pressedObject == _lastPress && now - d.clickTime < multiClickTime) {
        ++d.clickCount;
    } else {
        d.clickCount = 1;
    }
    d.clickTime = now;

    d.pointerPress = pressedObject;
    d.pointerClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    d.rawPointerPress = over;
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    // The handler may clear useDragThreshold, set to true above, to let the drag begin without
    // covering the distance.
    if (d.pointerDrag) ExecuteEvents::Execute<IInitializePotentialDragHandler>(d.pointerDrag.Get(), d);
}

void EventSystem::Release(SceneObject* over) {
    PointerEventData& d = _pointer;
    ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.Get(), d);

    SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // Handlers are compared, not the objects hit, so pressing one child of a button and releasing
    // on another still clicks it.
    if (d.pointerClick && d.pointerClick == clickHandler && d.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(d.pointerClick.Get(), d);
    }
    // Sent before the end of the drag, while pointerDrag still tells the drop handler what is
    // being dropped.
    if (d.pointerDrag && d.dragging) ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, d);

    d.eligibleForClick = false;
    _lastPress = d.pointerPress;
    d.pointerPress = nullptr;
    d.pointerClick = nullptr;
    d.rawPointerPress = nullptr;
    if (d.pointerDrag && d.dragging) ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.Get(), d);
    d.dragging = false;
    d.pointerDrag = nullptr;
}

void EventSystem::Drag() {
    PointerEventData& d = _pointer;
    if (!d.pointerDrag || !Input::GetMouseButton(0) || !d.IsPointerMoving()) return;
    if (!d.dragging && ShouldStartDrag(d.pressPosition, d.position, dragThreshold, d.useDragThreshold)) {
        ExecuteEvents::Execute<IBeginDragHandler>(d.pointerDrag.Get(), d);
        d.dragging = true;
    }
    if (!d.dragging) return;
    // A drag is never also a click; a pressed object that is not the one dragging is let go.
    d.eligibleForClick = false;
    // Clearing the press keeps Release from sending a second pointer-up to it. It also leaves
    // _lastPress empty, so the next press counts from 1.
    if (d.pointerPress && d.pointerPress != d.pointerDrag) {
        ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.Get(), d);
        d.pointerPress = nullptr;
        d.pointerClick = nullptr;
        d.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(d.pointerDrag.Get(), d);
}

void EventSystem::EnterAndExit(SceneObject* newEnter) {
    PointerEventData& d = _pointer;
    auto exitAll = [&] {
        std::vector<Ref<SceneObject>> hovered;
        // Swapped out first, so the loop is unaffected if a handler changes the hovered list.
        hovered.swap(d.hovered);
        for (Ref<SceneObject>& h : hovered) ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), d);
    };
    // An empty pointerEnter can also mean that the hovered object was destroyed; its surviving
    // parents are exited here and the new chain is entered from scratch.
    if (newEnter == nullptr || !d.pointerEnter) {
        exitAll();
        if (newEnter == nullptr) {
            d.pointerEnter = nullptr;
            return;
        }
    }
    if (d.pointerEnter == newEnter) return;

    // Objects above both the old and the new one stay entered.
    SceneObject* common = CommonRoot(d.pointerEnter.Get(), newEnter);
    for (SceneObject* o = d.pointerEnter.Get(); o != nullptr && o != common; o = o->GetParent()) {
        std::erase_if(d.hovered, [o](const Ref<SceneObject>& h) { return h.Get() == o || !h; });
        ExecuteEvents::Execute<IPointerExitHandler>(o, d);
    }
    d.pointerEnter = newEnter;
    // Collected before any handler runs, since one could destroy or move objects along the parent
    // chain.
    std::vector<Ref<SceneObject>> entering;
    for (SceneObject* o = newEnter; o != nullptr && o != common; o = o->GetParent()) entering.emplace_back(o);
    for (Ref<SceneObject>& o : entering) {
        if (!o) continue;
        d.hovered.push_back(o);
        ExecuteEvents::Execute<IPointerEnterHandler>(o.Get(), d);
    }
}

// Only clears the selection. Pressing a child of the selected object keeps it, because the lookup
// climbs to the same handler.
void EventSystem::DeselectIfSelectionChanged(SceneObject* over) {
    SceneObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
    if (selectable != _selected.Get()) SetSelectedObject(nullptr);
}

void EventSystem::SendSelectedEvents() {
    SceneObject* selected = _selected.Get();
    if (selected == nullptr) return;
    PointerEventData& d = _pointer;
    // Pointer handlers share this record and may have set the flag earlier in the frame, which
    // would block Submit and Cancel.
    d.used = false;
    ExecuteEvents::Execute<IUpdateSelectedHandler>(selected, d);
    // An editor that took the keys this frame keeps Submit and Cancel to itself.
    if (d.used || !sendNavigationEvents || !_selected) return;
    if (Input::GetButtonDown("Submit")) ExecuteEvents::Execute<ISubmitHandler>(_selected.Get(), d);
    // Checked again because the submit handler may have cleared the selection.
    if (Input::GetButtonDown("Cancel") && _selected) ExecuteEvents::Execute<ICancelHandler>(_selected.Get(), d);
}

}  // namespace engine
