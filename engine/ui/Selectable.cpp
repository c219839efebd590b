/*
 * Turns pointer and selection events into a widget state and fades the target graphic's tint to
 * that state's colour. The event handlers set a flag and call ApplyState, which starts a fade when
 * the goal colour changes; LateUpdate repeats that check and then moves the fade on. Without a
 * target, or with a transition other than ColorTint, the flags are still kept but no tint is
 * written.
 */
#include "engine/ui/Selectable.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/UISystem.hpp"

namespace engine {

const BindableType& Selectable::BindableMembers() {
    static const BindableType type =
        DeclareMembers<Selectable>("Selectable", Component::BindableMembers()).Field("interactable", &Selectable::interactable);
    return type;
}
namespace {

// Caps each channel at 1, alpha included: with a multiplier of 1.5, 0.78 becomes 1 and an alpha of
// 0.5 becomes 0.75.
Color Scaled(Color c, float multiplier) {
    return {std::min(c.r * multiplier, 1.0f), std::min(c.g * multiplier, 1.0f), std::min(c.b * multiplier, 1.0f),
            std::min(c.a * multiplier, 1.0f)};
}

}  // namespace

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // The walk starts at the widget's own object, so a group there counts too. Disabled groups
    // neither block nor end it.
    for (const SceneObject* o = &GetSceneObject(); o != nullptr; o = o->GetParent()) {
        auto* group = o->GetComponent<CanvasGroup>();
        if (group == nullptr || !group->IsEnabled()) continue;
        if (!group->interactable) return false;
        // Tested after the group's own flag, so a group that ignores its parents can still block
        // the widget itself.
        if (group->ignoreParentGroups) break;
    }
    return true;
}

Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // The order ranks the states: a selected widget under the pointer shows Selected, not
    // Highlighted. Pressed needs both flags, so sliding off a held widget drops the pressed look
    // and sliding back restores it.
    if (_pointerDown && _pointerInside) return SelectionState::Pressed;
    if (_hasSelection) return SelectionState::Selected;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    ApplyState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    ApplyState(false);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    _pointerDown = true;
    ApplyState(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    _pointerDown = false;
    ApplyState(false);
}

void Selectable::OnSelect(PointerEventData&) {
    _hasSelection = true;
    ApplyState(false);
}

void Selectable::OnDeselect(PointerEventData&) {
    _hasSelection = false;
    ApplyState(false);
}

void Selectable::OnEnable() {
    UISystem::Install();
    ApplyState(true);
}

void Selectable::OnDisable() {
    // No flag outlives a disable, so the widget does not come back pressed or highlighted.
    _pointerInside = _pointerDown = _hasSelection = false;
    _tinted = nullptr;
    if (Graphic* target = Target(); target != nullptr && transition == Transition::ColorTint) target->tint = Color::White();
}

Graphic* Selectable::Target() {
    if (Graphic* target = targetGraphic.Get()) return target;
    return GetComponent<Graphic>();
}

void Selectable::LateUpdate() {
    // The state is read every frame, so that a change of `interactable` or of a canvas group shows.
    ApplyState(false);
    Graphic* target = Target();
    if (target == nullptr || transition != Transition::ColorTint || _fadeElapsed >= _fadeDuration) return;
    _fadeElapsed += Engine::Current().UnscaledDeltaTime();
    // Halfway through a 0.1 second fade, t is 0.5. The clamp makes the last step land exactly on
    // the goal, after which the early return above leaves the tint alone.
    const float t = _fadeDuration > 0 ? std::clamp(_fadeElapsed / _fadeDuration, 0.0f, 1.0f) : 1.0f;
    target->tint = Color::Lerp(_fadeFrom, _fadeTo, t);
}

void Selectable::ApplyState(bool instant) {
    Graphic* target = Target();
    if (target == nullptr || transition != Transition::ColorTint) return;
    Color color = colors.normalColor;
    switch (CurrentSelectionState()) {
        case SelectionState::Normal: color = colors.normalColor; break;
        case SelectionState::Highlighted: color = colors.highlightedColor; break;
        case SelectionState::Pressed: color = colors.pressedColor; break;
        case SelectionState::Selected: color = colors.selectedColor; break;
        case SelectionState::Disabled: color = colors.disabledColor; break;
    }
    color = Scaled(color, colors.colorMultiplier);
    // Called every frame, so an unchanged goal must return here; otherwise the fade would restart
    // each time and never finish.
    if (!instant && _tinted == target && color == _fadeTo) return;
    _tinted = target;
    // Starting from the tint now shown lets a fade that is interrupted midway turn to the new
    // colour without a jump.
    _fadeFrom = target->tint;
    _fadeTo = color;
    _fadeElapsed = 0;
    _fadeDuration = instant ? 0 : std::max(colors.fadeDuration, 0.0f);
    if (_fadeDuration <= 0) target->tint = _fadeTo;
}

}  // namespace engine
