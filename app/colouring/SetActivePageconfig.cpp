/*
 * On a tap, hands the page description to the canvas, taking the first canvas found when none is
 * set, and does nothing without both.
 */
#include "app/colouring/SetActivePageconfig.hpp"

#include "engine/core/Engine.hpp"
#include "kit/CanvasController.hpp"

namespace wobblo {

void SetActivePageconfig::OnPointerClick(engine::PointerEventData&) {
    if (!canvas) {
        auto found = engine::Engine::Current().FindObjectsByType<kit::CanvasController>();
        if (!found.empty()) canvas = found.front();
    }
    if (canvas && pageConfig) canvas->SetActivePage(pageConfig);
}

}  // namespace wobblo
