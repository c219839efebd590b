#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"
#include "engine/tween/Ease.hpp"
#include "kit/PageConfig.hpp"

namespace engine {
class CanvasGroup;
class Toggle;
}  // namespace engine

namespace kit {
class Brush;
class LineConfig;
}  // namespace kit

namespace wobblo {

class ChangeBrushOnClickController;
class UIPanel;

// Slides the chosen tool's option panel in and the others out. Its children are the option
// panels, each named as its tool toggle; the last one belongs to the neon tool, which on a neon
// page is the only tool left.
class ToolSwitcher : public engine::Component {
public:
    static ToolSwitcher* Instance() { return _instance.Get(); }
    // The one tool a neon page keeps, and its option panel.
    static constexpr const char* NeonToolName = "NeonTool";

    float TweenTime = 1;
    engine::tween::Ease EaseType = engine::tween::Ease::InBounce;
    std::vector<engine::Ref<engine::Toggle>> Tools;
    engine::Ref<kit::LineConfig> lineConfig;
    engine::Ref<kit::Brush> NeonBrush;
    std::vector<engine::Ref<UIPanel>> ToolsContainer;
    engine::Ref<UIPanel> currentTool;
    // The glow of neon pages: one on the saved picture's view, one on the screen's.
    engine::Ref<engine::SceneObject> SaveBloom;
    engine::Ref<engine::SceneObject> ScreenCameraBloom;
    engine::Ref<ChangeBrushOnClickController> EraserTool;
    engine::Ref<kit::Brush> NormalEraser;
    engine::Ref<kit::Brush> AdvancedEraser;
    engine::Ref<engine::SceneObject> activeToggle;
    engine::Ref<engine::CanvasGroup> selectionPanel;
    // The page the screen opens, as the page opener described it.
    kit::PageKind pageKind;

    void ActivateTool();
    void HideCurrentTool();
    void ScrollUp();
    void ScrollDown();
    void ToggleOnClick(bool value);

protected:
    void OnCreate() override { _instance = this; }
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void StartNeon();
    void StartOrdinary();
    void ListenTo(engine::Toggle& tool);
    void Scroll(float step);
    // A finger going down on the options while a panel still slides or fades: the panels jump to
    // where they are going first, so a colour tapped right after its tool is the colour chosen.
    void SettleBeforePress(engine::Vector2 point);

    static inline engine::Ref<ToolSwitcher> _instance;
};

}  // namespace wobblo
