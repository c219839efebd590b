#pragma once

#include "engine/core/Event.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

// Raises onClick when tapped (pressed and released on it without dragging) or submitted while
// selected, as long as it is interactable.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Event<> onClick;

    static const BindableType& BindableMembers();
    const BindableType& GetBindableType() const override { return BindableMembers(); }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(PointerEventData& eventData) override;

private:
    void Press();
};

}  // namespace engine
