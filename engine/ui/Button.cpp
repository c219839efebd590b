/*
 * Funnels left clicks and submits into one press, which raises onClick only while the button is
 * active, enabled and interactable; clicks of other mouse buttons are ignored.
 */
#include "engine/ui/Button.hpp"

namespace engine {

const BindableType& Button::BindableMembers() {
    static const BindableType type =
        DeclareMembers<Button>("Button", Selectable::BindableMembers()).Event("onClick", &Button::onClick);
    return type;
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) Press();
}

void Button::OnSubmit(PointerEventData&) { Press(); }

void Button::Press() {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

}  // namespace engine
