/*
 * Fills one answer row and reads back its text; only a custom row can be edited.
 */
#include "app/parent/Option.hpp"

#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"

namespace wobblo {

void Option::SetData(const std::string& inString, bool isCustom, int optionIndex, bool isSelected) {
    OptionIndex = optionIndex;
    // Set without notifying, so filling the row does not look like a tap to the toggle's
    // listeners.
    if (SelectToggle) SelectToggle->SetIsOnWithoutNotify(isSelected);
    if (!OptionField) return;
    OptionField->SetTextWithoutNotify(inString);
    OptionField->readOnly = !isCustom;
    if (isCustom) {
        if (OptionField->textComponent) OptionField->textComponent->color = engine::Color::Black();
        // The placeholder need not be a Text; another kind keeps its colour.
        if (auto* hint = dynamic_cast<engine::Text*>(OptionField->placeholder.Get())) {
            hint->color = engine::Color(0.5f, 0.5f, 0.5f, 1);
        }
    }
}

std::string Option::GetCustomResponse() const { return OptionField ? OptionField->GetText() : std::string(); }

}  // namespace wobblo
