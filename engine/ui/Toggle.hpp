#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class ToggleGroup;

// An on/off switch, optionally one of a group in which at most one is on.
class Toggle : public Component {
public:
    bool IsOn() const { return _isOn; }
    // Switches and notifies `onValueChanged` when the value changes.
    void SetIsOn(bool on);
    // Switches without notifying.
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* GetGroup() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);

    Event<bool> onValueChanged;

protected:
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Switch(bool on, bool notify);

    bool _isOn = false;
    Ref<ToggleGroup> _group;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // Toggles of the group in the order they joined.
    std::vector<Toggle*> GetToggles() const;
    bool AnyTogglesOn() const;
    // Switches every other toggle of the group off.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);

private:
    friend class Toggle;
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace engine
