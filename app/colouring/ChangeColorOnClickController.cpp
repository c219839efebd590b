/*
 * Writes the swatch's colour into the line settings on a tap; without lineConfig it logs an error
 * at start and taps change nothing.
 */
#include "app/colouring/ChangeColorOnClickController.hpp"

#include "engine/core/Log.hpp"
#include "kit/LineConfig.hpp"

namespace wobblo {

void ChangeColorOnClickController::Start() {
    if (!lineConfig) engine::Log::Error("LineConfig must be provided");
}

void ChangeColorOnClickController::OnPointerClick(engine::PointerEventData&) { Apply(); }

void ChangeColorOnClickController::Apply() {
    if (lineConfig) lineConfig->color = Color;
}

}  // namespace wobblo
