/*
 * Ties a toggle to the line's picture. Switching on writes Texture into the line configuration,
 * logs its name and grows the toggle to 1.2; switching off only shrinks it back and leaves the
 * line's texture in place.
 */
#include "app/colouring/ChangeLineTextureOnClickController.hpp"

#include "app/colouring/ColoringSeams.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/ui/Toggle.hpp"
#include "kit/LineConfig.hpp"

namespace wobblo {

void ChangeLineTextureOnClickController::OnCreate() {
    if (!toggle) toggle = GetSceneObject().GetComponent<engine::Toggle>();
    if (!toggle) return;
    engine::Ref<ChangeLineTextureOnClickController> self(this);
    toggle->onValueChanged.AddListener(
        [self](bool isOn) {
            if (self) self->OnValueChanged(isOn);
        },
        this);
}

// Size returns to 1 on both showing and hiding, so no enlargement carries over from an earlier
// showing.
void ChangeLineTextureOnClickController::OnEnable() { GetTransform().localScale = {1, 1, 1}; }
void ChangeLineTextureOnClickController::OnDisable() { GetTransform().localScale = {1, 1, 1}; }

void ChangeLineTextureOnClickController::OnValueChanged(bool isOn) {
    if (!isOn) {
        engine::tween::Scale(*this, 1.0f, 0.5f);
        return;
    }
    engine::tween::Scale(*this, 1.2f, 0.5f);
    if (lineConfig) lineConfig->texture = Texture;
    // A toggle without a texture logs an empty name.
    ColoringSeams::CallLogCustomEvent("TextureChange", "TextureName", Texture ? Texture->GetName() : std::string());
}

}  // namespace wobblo
