/*
 * Switches an on/off value by click, submit or code, and keeps the toggles of a group exclusive.
 * Changes to a toggle's own value go through Switch, which applies the group's rule, shows the
 * checkmark, turns the other toggles off and then notifies. The group turns the others off by
 * writing their state directly, without going back through Switch.
 */
#include "engine/ui/Toggle.hpp"

#include <algorithm>

#include "engine/ui/Graphic.hpp"

namespace engine {

const BindableType& Toggle::BindableMembers() {
    static const BindableType type = DeclareMembers<Toggle>("Toggle", Selectable::BindableMembers())
                                         .Property("isOn", &Toggle::IsOn, &Toggle::SetIsOn)
                                         .Event("onValueChanged", &Toggle::onValueChanged);
    return type;
}

void Toggle::SetIsOn(bool on) { Switch(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Switch(on, false); }

void Toggle::Switch(bool on, bool notify) {
    if (_isOn == on) return;
    ToggleGroup* group = _group.Get();
    // The last toggle that is on in a group that may not be empty stays on.
    if (!on && group != nullptr && !group->allowSwitchOff) {
        bool othersOn = false;
        for (Toggle* t : group->GetToggles())
            if (t != this && t->IsOn()) othersOn = true;
        if (!othersOn) return;
    }
    // Set before the group and the listeners are told, so that they read the new state. The
    // others' off events come before this toggle's on event.
    _isOn = on;
    ShowCheckmark();
    if (on && group != nullptr) group->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) ToggleByUser();
}

void Toggle::OnSubmit(PointerEventData&) { ToggleByUser(); }

void Toggle::ToggleByUser() {
    // The interactable check covers user input only; code may call SetIsOn on a disabled toggle.
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::ShowCheckmark() {
    if (Graphic* checkmark = graphic.Get()) checkmark->tint.a = _isOn ? 1.0f : 0.0f;
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowCheckmark();
}

// The checkmark may be assigned after the toggle was made.
void Toggle::Update() { ShowCheckmark(); }

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) {
        // Leaving first means that rejoining the same group moves the toggle to the end instead of
        // listing it twice.
        std::erase_if(old->_toggles, [this](const Ref<Toggle>& t) { return t.Get() == this; });
    }
    _group = group;
    if (group != nullptr) {
        group->_toggles.emplace_back(this);
        // Joining while on turns the group's other toggles off, and they notify.
        if (_isOn) group->NotifyToggleOn(*this);
    }
}

void Toggle::OnDestroy() { SetGroup(nullptr); }

std::vector<Toggle*> ToggleGroup::GetToggles() const {
    std::vector<Toggle*> toggles;
    // References that no longer resolve are skipped.
    for (const Ref<Toggle>& t : _toggles)
        if (Toggle* toggle = t.Get()) toggles.push_back(toggle);
    return toggles;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : GetToggles())
        if (t->IsOn()) return true;
    return false;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // GetToggles returns a separate list, so a listener that joins or leaves the group does not
    // alter the one being walked.
    for (Toggle* other : GetToggles()) {
        if (other == &toggle || !other->IsOn()) continue;
        other->_isOn = false;
        other->ShowCheckmark();
        if (notify) other->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::EnsureValidState() {
    std::vector<Toggle*> toggles = GetToggles();
    if (allowSwitchOff || toggles.empty() || AnyTogglesOn()) return;
    // Goes through SetIsOn, so the toggle's listeners hear of it.
    toggles.front()->SetIsOn(true);
}

}  // namespace engine
