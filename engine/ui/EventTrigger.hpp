#pragma once

#include <deque>
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace engine {

// Hands UI events of its object to listeners added per kind of event. It takes only the kinds it
// has entries for, so that the others go on to the parents (a trigger for presses inside a scroll
// view leaves the dragging to the scroll view).
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        Event<PointerEventData&> callback;
    };

    // A deque, so that an entry added by a listener does not move the one being raised.
    std::deque<Entry> triggers;

    // Adds a listener for this kind, making an entry for it when there is none.
    Event<PointerEventData&>::ListenerId AddListener(EventTriggerType type, std::function<void(PointerEventData&)> listener);
    bool HasEntry(EventTriggerType type) const;

    bool AcceptsEvent(EventTriggerType type) const override { return HasEntry(type); }

    void OnPointerEnter(PointerEventData& e) override { Raise(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Raise(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Raise(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Raise(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Raise(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Raise(EventTriggerType::InitializePotentialDrag, e); }
    void OnBeginDrag(PointerEventData& e) override { Raise(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Raise(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Raise(EventTriggerType::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { Raise(EventTriggerType::Drop, e); }
    void OnScroll(PointerEventData& e) override { Raise(EventTriggerType::Scroll, e); }
    void OnUpdateSelected(PointerEventData& e) override { Raise(EventTriggerType::UpdateSelected, e); }
    void OnSelect(PointerEventData& e) override { Raise(EventTriggerType::Select, e); }
    void OnDeselect(PointerEventData& e) override { Raise(EventTriggerType::Deselect, e); }
    void OnSubmit(PointerEventData& e) override { Raise(EventTriggerType::Submit, e); }
    void OnCancel(PointerEventData& e) override { Raise(EventTriggerType::Cancel, e); }

protected:
    void OnEnable() override;

private:
    void Raise(EventTriggerType type, PointerEventData& eventData);
};

}  // namespace engine
