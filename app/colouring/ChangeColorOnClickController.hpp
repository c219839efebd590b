#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace kit {
class LineConfig;
}

namespace wobblo {

// A colour swatch: a tap paints with its colour from now on.
class ChangeColorOnClickController : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Ref<kit::LineConfig> lineConfig;
    engine::Color Color = engine::Color::Black();

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void Apply();

protected:
    void Start() override;
};

}  // namespace wobblo
