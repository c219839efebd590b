#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off switch, optionally one of a group in which at most one is on. A tap switches it when
// it is interactable; its checkmark graphic shows while it is on.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    // The checkmark: fully shown when on, hidden when off (through its tint's alpha).
    Ref<Graphic> graphic;

    bool IsOn() const { return _isOn; }
    // Switches and notifies `onValueChanged` when the value changes.
    void SetIsOn(bool on);
    // Switches without notifying.
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* GetGroup() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);

    Event<bool> onValueChanged;

    static const BindableType& BindableMembers();
    const BindableType& GetBindableType() const override { return BindableMembers(); }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Switch(bool on, bool notify);
    void ToggleByUser();
    void ShowCheckmark();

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
    // A group that may not be empty and has no toggle on switches its first toggle on.
    void EnsureValidState();

private:
    friend class Toggle;
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace engine
