#pragma once

#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "kit/PageConfig.hpp"

namespace kit {
class CanvasController;
}

namespace wobblo {

// A tap puts this page on the canvas (example and test scenes pick pages this way).
class SetActivePageconfig : public engine::Component, public engine::IPointerClickHandler {
public:
    std::shared_ptr<kit::PageConfig> pageConfig;
    // The canvas of the scene; found on first use when not set.
    engine::Ref<kit::CanvasController> canvas;

    void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace wobblo
