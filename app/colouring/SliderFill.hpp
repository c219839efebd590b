#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"

namespace engine {
class Image;
class Slider;
class Toggle;
}  // namespace engine

namespace wobblo {

// A size slider whose fill shows only above a small value, so the smallest size reads as a dot.
class SliderFill : public engine::Component {
public:
    float showFillerThreshold = 5;
    engine::Ref<engine::Slider> _slider;
    // The slider's fill (the slider itself knows only its handle).
    engine::Ref<engine::SceneObject> fill;

    void OnValueChanged(float value);

protected:
    void OnCreate() override;
};

// A toggle whose background hides while it is on (the checkmark art replaces it).
class DisableToggleGraphicThenOn : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle;

protected:
    void OnCreate() override;
};

// Each time it is switched on, its image takes one of the colours at random.
class RandomColorOnImage : public engine::Component {
public:
    engine::Ref<engine::Image> _image;
    std::vector<engine::Color> Colors;

protected:
    void OnEnable() override;
};

}  // namespace wobblo
