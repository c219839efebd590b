#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class InputField;
class Toggle;
}  // namespace engine

namespace wobblo {

// One answer row of a feedback question: a tick and the answer's text, which only the last row
// (the parent's own answer) lets them type.
class Option : public engine::Component {
public:
    engine::Ref<engine::Toggle> SelectToggle;
    engine::Ref<engine::InputField> OptionField;
    int OptionIndex = 0;

    void SetData(const std::string& inString, bool isCustom, int optionIndex, bool isSelected);
    std::string GetCustomResponse() const;
};

}  // namespace wobblo
