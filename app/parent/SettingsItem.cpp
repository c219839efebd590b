/*
 * Cross-fades two pictures to match the on flag, through their canvas groups when both have one
 * and through the images themselves otherwise.
 */
#include "app/parent/SettingsItem.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"

namespace wobblo {

namespace {
constexpr float kFade = 0.1f;
}

void SettingsItem::OnCreate() {
    if (OnImage) onGroup = OnImage->GetSceneObject().GetComponent<engine::CanvasGroup>();
    if (OffImage) offGroup = OffImage->GetSceneObject().GetComponent<engine::CanvasGroup>();
}

void SettingsItem::OnValueChange() {
    const float on = isOn ? 1.0f : 0.0f;
    // One group alone is not enough: both pictures then fade as images, so the two halves use the
    // same means.
    if (onGroup && offGroup) {
        engine::tween::Fade(*offGroup, 1 - on, kFade);
        engine::tween::Fade(*onGroup, on, kFade);
        return;
    }
    if (OffImage) engine::tween::Fade(*OffImage, 1 - on, kFade);
    if (OnImage) engine::tween::Fade(*OnImage, on, kFade);
}

}  // namespace wobblo
