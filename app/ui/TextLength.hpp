#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "engine/encoding/Utf8.hpp"

namespace wobblo {

// Offers the length of a text widget and of an input field to bindings in scene data.
class TextLength : public engine::Component {
public:
    engine::Ref<engine::Text> TextComponent;
    engine::Ref<engine::InputField> InputComponent;

    // Characters, not bytes; 0 when the widget is not assigned.
    int LengthText() const { return TextComponent ? static_cast<int>(engine::Utf8Length(TextComponent->GetText())) : 0; }
    int LengthInputField() const {
        return InputComponent ? static_cast<int>(engine::Utf8Length(InputComponent->GetText())) : 0;
    }
};

}  // namespace wobblo
