/*
 * Slides the object between TargetPosition and a hidden position and fires the matching event at
 * the end. ShowAnimation and HideAnimation choose the destination, duration and event, and MoveTo
 * runs the tween, on the anchored position when OnCreate found a RectTransform and on the local
 * position otherwise.
 */
#include "app/ui/UIShowHideAnimations.hpp"

#include "engine/platform/Screen.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/ui/RectTransform.hpp"

namespace wobblo {

void UIShowHideAnimations::OnCreate() { _rectTransform = GetComponent<engine::RectTransform>(); }

void UIShowHideAnimations::ShowAnimation() { MoveTo(TargetPosition, FadeInTime, CallBackOnFadeIn); }

void UIShowHideAnimations::HideAnimation() { MoveTo(HiddenPosition(), FadeOutTime, CallBackOnFadeOut); }

engine::Vector3 UIShowHideAnimations::HiddenPosition() const {
    if (!BaseIsOutOfScreen) return BasePosition;
    // On a screen 1000 wide, X_Axis gives (1500, 0, 0) and X_Axis_Negative gives (-1500, 0, 0).
    const float width = 1.5f * static_cast<float>(engine::Screen::Width());
    const float height = 1.5f * static_cast<float>(engine::Screen::Height());
    switch (_fadeOutDirection) {
        case FadeOutDirection::X_Axis: return {width, 0, 0};
        case FadeOutDirection::X_Axis_Negative: return {-width, 0, 0};
        case FadeOutDirection::Y_Axis: return {0, height, 0};
        case FadeOutDirection::Y_Axis_Negative: return {0, -height, 0};
    }
    return BasePosition;
}

void UIShowHideAnimations::MoveTo(engine::Vector3 destination, float duration, engine::Event<>& done) {
    using namespace engine::tween;
    Tween move = _rectTransform != nullptr
                     ? AnchorMove(*_rectTransform, {destination.x, destination.y}, duration)
                     : LocalMove(*this, destination, duration);
    // The callback holds `done` by reference, so the event has to outlive the tween; both callers
    // pass a member of this component.
    move.SetEase(Ease::InOutSine).OnComplete([&done] { done.Invoke(); });
}

}  // namespace wobblo
