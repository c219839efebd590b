/*
 * Makes a tool the current one and runs its sparkle. Select is reached by a tap, or from OnCreate
 * when the toggle is already on; it leaves the zoom, pan and size modes, writes the brush into the
 * line configuration and records the tool in LastTool. OnToggle handles the sparkle alone and
 * changes no painting state.
 */
#include "app/colouring/ChangeBrushOnClickController.hpp"

#include "app/colouring/ColoringSeams.hpp"
#include "app/colouring/ToolSwitcher.hpp"
#include "app/colouring/WobbloColoringController.hpp"
#include "app/ui/UIPanel.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/ParticleSystem.hpp"
#include "engine/ui/Toggle.hpp"
#include "kit/brushes/Brush.hpp"
#include "kit/CanvasController.hpp"
#include "kit/LineConfig.hpp"

namespace wobblo {

void ChangeBrushOnClickController::OnCreate() {
    // A missing reference is logged and creation goes on; Select leaves the line untouched when
    // lineConfig is empty.
    if (!lineConfig) engine::Log::Error("LineConfig must be provided");
    if (!Brush) engine::Log::Error("Brush could not be null here");
    if (!toggle) toggle = GetSceneObject().GetComponent<engine::Toggle>();
    if (toggle && toggle->IsOn()) {
        Select();
        // The tool chosen from the start sparkles like one chosen by a tap.
        OnToggle(true);
    }
}

void ChangeBrushOnClickController::Start() {
    if (GetSceneObject().GetName() != "BucketTool") return;
    // Without lines there are no areas to fill.
    kit::CanvasController* canvas = WobbloColoringController::Instance().GetCanvasController();
    // With no canvas to ask, the bucket stays available.
    if (canvas != nullptr && !canvas->HasOutline()) GetSceneObject().SetActive(false);
}

void ChangeBrushOnClickController::OnPointerClick(engine::PointerEventData&) { Select(); }

void ChangeBrushOnClickController::Select() {
    ColoringSeams::CallLogPaintingTool(GetSceneObject().GetName());
    WobbloColoringController& screen = WobbloColoringController::Instance();
    if (screen.ZoomToggle) screen.ZoomToggle->SetIsOn(false);
    if (screen.PanToggle) screen.PanToggle->SetIsOn(false);
    screen.DisableOnlyBrushSizeToggle();
    // Once a tool has been chosen, the group no longer lets the tools all be switched off.
    if (toggle && toggle->GetGroup() != nullptr) toggle->GetGroup()->allowSwitchOff = false;
    if (screen.RightPanel) screen.RightPanel->ActivatePanel();
    if (lineConfig) {
        lineConfig->brush = Brush;
        const std::string name = lineConfig->BrushName();
        if (name == "PatternBrush (RegionSupport)") {
            // The pattern brush replaces the line's colour with white; other brushes keep the
            // colour chosen before.
            lineConfig->color = engine::Color::White();
        } else if (name == "Eraser Tool" || name == "AdvancedEraser") {
            if (ToolSwitcher* switcher = ToolSwitcher::Instance()) switcher->HideCurrentTool();
        }
    }
    LastTool = this;
}

void ChangeBrushOnClickController::OnToggle(bool val) {
    // Drops a stop still pending from an earlier switch-off. Off at 0 s and on again at 1 s would
    // otherwise end the sparkle at 2 s, while the tool is chosen.
    CancelInvoke("PauseSparkle");
    if (!val) {
        Invoke("PauseSparkle", 2, [this] { StopSparkle(); });
        return;
    }
    engine::ParticleSystem* sparkle = particleSystem.Get();
    if (sparkle == nullptr || IsSparkling()) return;
    sparkle->GetSceneObject().SetActive(true);
    sparkle->Play();
}

// A system on an inactive object does not count as sparkling, so OnToggle activates it and plays
// it again.
bool ChangeBrushOnClickController::IsSparkling() const {
    const engine::ParticleSystem* sparkle = particleSystem.Get();
    return sparkle != nullptr && sparkle->IsActiveAndEnabled() && sparkle->IsPlaying();
}

// The stars already out fade by themselves.
void ChangeBrushOnClickController::StopSparkle() {
    if (engine::ParticleSystem* sparkle = particleSystem.Get()) sparkle->Stop();
}

}  // namespace wobblo
