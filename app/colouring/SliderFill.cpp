/*
 * Three small components that tie a look to a control's state: a slider's fill, a toggle's
 * background and an image's colour. The first two listen for changes and also apply the current
 * value once at creation, since a listener alone would leave the look wrong until the first
 * change.
 */
#include "app/colouring/SliderFill.hpp"

#include "app/core/EnumeratorExtensions.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"

namespace wobblo {

void SliderFill::OnCreate() {
    if (!_slider) _slider = GetSceneObject().GetComponent<engine::Slider>();
    if (!_slider) return;
    engine::Ref<SliderFill> self(this);
    _slider->onValueChanged.AddListener(
        [self](float value) {
            if (self) self->OnValueChanged(value);
        },
        this);
    OnValueChanged(_slider->GetValue());
}

void SliderFill::OnValueChanged(float value) {
    // The comparison is strict: with the threshold at 5, a value of 5 still hides the fill.
    if (fill) fill->SetActive(value > showFillerThreshold);
}

void DisableToggleGraphicThenOn::OnCreate() {
    if (!toggle) toggle = GetSceneObject().GetComponent<engine::Toggle>();
    if (!toggle) return;
    engine::Ref<engine::Toggle> ref = toggle;
    auto show = [ref](bool isOn) {
        if (ref && ref->targetGraphic) ref->targetGraphic->SetEnabled(!isOn);
    };
    toggle->onValueChanged.AddListener(show, this);
    show(toggle->IsOn());
}

void RandomColorOnImage::OnEnable() {
    if (!_image) _image = GetSceneObject().GetComponent<engine::Image>();
    // An empty list leaves the image's colour as it is.
    if (_image && !Colors.empty()) _image->color = EnumeratorExtensions::RandomAmong(Colors);
}

}  // namespace wobblo
