#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace wobblo {

// A two-picture switch of the settings screen: shows its on or its off picture with a short fade.
class SettingsItem : public engine::Component {
public:
    bool isOn = true;
    engine::Ref<engine::Image> OnImage;
    engine::Ref<engine::Image> OffImage;

    void OnValueChange();

protected:
    void OnCreate() override;
    void Start() override { OnValueChange(); }

private:
    engine::Ref<engine::CanvasGroup> onGroup;
    engine::Ref<engine::CanvasGroup> offGroup;
};

}  // namespace wobblo
