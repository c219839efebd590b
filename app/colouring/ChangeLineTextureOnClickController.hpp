#pragma once

#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/graphics/Texture.hpp"

namespace engine {
class Toggle;
}

namespace kit {
class LineConfig;
}

namespace wobblo {

// A texture, pattern or stamp toggle: switched on, the line paints with its picture; the chosen
// one stands out a little larger.
class ChangeLineTextureOnClickController : public engine::Component {
public:
    engine::Ref<kit::LineConfig> lineConfig;
    std::shared_ptr<engine::Texture> Texture;
    engine::Ref<engine::Toggle> toggle;

    void OnValueChanged(bool isOn);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace wobblo
