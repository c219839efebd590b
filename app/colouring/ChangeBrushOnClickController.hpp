#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/ParticleSystem.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace engine {
class ParticleSystem;
class Toggle;
}  // namespace engine

namespace kit {
class Brush;
class LineConfig;
}  // namespace kit

namespace wobblo {

// A tool toggle: a tap makes its brush the line's brush, ends the view and size modes, and
// remembers the tool so that leaving a mode gives it back.
class ChangeBrushOnClickController : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Ref<kit::LineConfig> lineConfig;
    engine::Ref<kit::Brush> Brush;
    engine::Ref<engine::Toggle> toggle;
    // The sparkle around the tool while it is chosen.
    engine::Ref<engine::ParticleSystem> particleSystem;
    // The tool chosen last; outlives the colouring screen.
    static inline engine::Ref<ChangeBrushOnClickController> LastTool;

    void OnPointerClick(engine::PointerEventData& eventData) override;
    // What a tap does.
    void Select();
    void OnToggle(bool val);
    bool IsSparkling() const;

protected:
    void OnCreate() override;
    void Start() override;

private:
    void StopSparkle();

};

}  // namespace wobblo
