#include "app/colouring/ChangeBrushOnClickController.hpp"

#include "app/colouring/ColouringSeams.hpp"
#include "app/colouring/ToolSwitcher.hpp"
#include "app/colouring/WobbloColoringController.hpp"
#include "app/ui/UIPanel.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Toggle.hpp"
#include "kit/Brush.hpp"
#include "kit/CanvasController.hpp"
#include "kit/LineConfig.hpp"

namespace wobblo {

void ChangeBrushOnClickController::OnCreate() {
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
    if (canvas != nullptr && !canvas->HasOutline()) GetSceneObject().SetActive(false);
}

void ChangeBrushOnClickController::OnPointerClick(engine::PointerEventData&) { Select(); }

void ChangeBrushOnClickController::Select() {
    ColouringSeams::CallLogPaintingTool(GetSceneObject().GetName());
    WobbloColoringController& screen = WobbloColoringController::Instance();
    if (screen.ZoomToggle) screen.ZoomToggle->SetIsOn(false);
    if (screen.PanToggle) screen.PanToggle->SetIsOn(false);
    screen.DisableOnlyBrushSizeToggle();
    if (toggle && toggle->GetGroup() != nullptr) toggle->GetGroup()->allowSwitchOff = false;
    if (screen.RightPanel) screen.RightPanel->ActivatePanel();
    if (lineConfig) {
        lineConfig->brush = Brush;
        const std::string name = lineConfig->BrushName();
        if (name == "PatternBrush (RegionSupport)") {
            lineConfig->color = engine::Color::White();
        } else if (name == "Eraser Tool" || name == "AdvancedEraser") {
            if (ToolSwitcher* switcher = ToolSwitcher::Instance()) switcher->HideCurrentTool();
        }
    }
    LastTool = this;
}

void ChangeBrushOnClickController::OnToggle(bool val) {
    CancelInvoke("PauseSparkle");
    if (!val) {
        Invoke("PauseSparkle", 2, [this] { StopSparkle(); });
        return;
    }
    engine::Graphic* glow = particleSystem.Get();
    if (glow == nullptr || _sparkle.IsActive()) return;
    glow->GetSceneObject().SetActive(true);
    glow->GetTransform().localScale = {1, 1, 1};
    _sparkle = engine::tween::Scale(glow->GetSceneObject(), 1.12f, 0.5f)
                   .SetLoops(-1, engine::tween::LoopType::Yoyo)
                   .SetEase(engine::tween::Ease::InOutSine);
}

void ChangeBrushOnClickController::StopSparkle() {
    _sparkle.Kill();
    _sparkle = {};
    if (engine::Graphic* glow = particleSystem.Get()) glow->GetSceneObject().SetActive(false);
}

}  // namespace wobblo
