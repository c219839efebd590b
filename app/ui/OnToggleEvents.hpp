#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/ui/Toggle.hpp"

namespace wobblo {

// Splits its toggle's value changes into two events for scene data to bind.
class OnToggleEvents : public engine::Component {
public:
    engine::Event<> OnToggleOn;
    engine::Event<> OnToggleOff;

protected:
    void OnEnable() override {
        if (auto* toggle = GetComponent<engine::Toggle>()) {
            toggle->onValueChanged.AddListener([this](bool on) { (on ? OnToggleOn : OnToggleOff).Invoke(); }, this);
        }
    }
    void OnDisable() override {
        if (auto* toggle = GetComponent<engine::Toggle>()) toggle->onValueChanged.RemoveAllListeners();
    }
};

}  // namespace wobblo
