/*
 * Keeps the tool toggles and their option panels in step. Start sets up either a single neon tool
 * or the ordinary set; both fill ToolsContainer and listen to the toggles. From then on
 * ToggleOnClick finds the panel whose object has the same name as the chosen toggle, shows it and
 * puts the others away. The result stays in activeToggle and currentTool, which the hiding,
 * reselecting and scrolling methods work from.
 */
#include "app/colouring/ToolSwitcher.hpp"

#include "app/colouring/ChangeBrushOnClickController.hpp"
#include "app/ui/UIPanel.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/GraphicRaycaster.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Toggle.hpp"
#include "kit/LineConfig.hpp"

namespace wobblo {

namespace {

void SetActive(engine::Ref<engine::SceneObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// Callers pass pivot 1 for the chosen panel and 0 for the others.
void Slide(UIPanel& panel, float pivotX, float time, engine::tween::Ease ease) {
    if (engine::RectTransform* rect = panel.GetRectTransform())
        engine::tween::PivotX(*rect, pivotX, time).SetEase(ease);
}

}  // namespace

void ToolSwitcher::Start() {
    if (pageKind.neonMode)
        StartNeon();
    else
        StartOrdinary();
    if (EraserTool) EraserTool->Brush = pageKind.advancedEraser ? AdvancedEraser : NormalEraser;
}

void ToolSwitcher::OnEnable() {
    engine::Ref<ToolSwitcher> self(this);
    engine::EventSystem::Current().pressing.AddListener(
        [self](engine::Vector2 point) {
            if (self) self->SettleBeforePress(point);
        },
        this);
}

void ToolSwitcher::OnDisable() {
    // Find may return null, so disabling also works when there is no event system. The listeners
    // were added with this object as owner, which is how they are removed.
    if (engine::EventSystem* events = engine::EventSystem::Find()) events->pressing.RemoveListeners(this);
}

// A press inside this object's rectangle ends the running slides and fades of the panels first; a
// press elsewhere leaves them alone.
void ToolSwitcher::SettleBeforePress(engine::Vector2 point) {
    auto* area = GetComponent<engine::RectTransform>();
    if (area == nullptr || !engine::RectContainsScreenPoint(*area, point)) return;
    // A copy, so the card added below does not become one of the tool panels.
    std::vector<engine::Ref<UIPanel>> panels = ToolsContainer;
    // The card behind the options fades in with the first tool.
    if (engine::SceneObject* parent = GetSceneObject().GetParent())
        if (auto* card = parent->GetComponent<UIPanel>()) panels.emplace_back(card);
    for (auto& panel : panels) {
        if (!panel) continue;
        if (engine::RectTransform* rect = panel->GetRectTransform()) engine::tween::KillTarget(*rect, true);
        engine::tween::Kill(panel->TweenId("Deactivate"), true);
        // The panel is tested again in case ending the first tween took it away.
        if (panel) engine::tween::Kill(panel->TweenId("Activate"), true);
    }
}

void ToolSwitcher::ListenTo(engine::Toggle& tool) {
    engine::Ref<ToolSwitcher> self(this);
    tool.onValueChanged.AddListener(
        [self](bool value) {
            if (self) self->ToggleOnClick(value);
        },
        this);
}

void ToolSwitcher::StartNeon() {
    if (lineConfig) lineConfig->brush = NeonBrush;
    const auto& children = GetSceneObject().GetChildren();
    // The last child is switched on before the search below, which skips inactive children.
    if (!children.empty()) children.back()->SetActive(true);
    SetActive(SaveBloom, true);
    SetActive(ScreenCameraBloom, true);
    if (Tools.empty() || !Tools.front()) return;
    // Just the first tool survives: of four, those at 1, 2 and 3 are destroyed and the list
    // shrinks to one.
    for (std::size_t i = 1; i < Tools.size(); ++i)
        if (Tools[i]) engine::Destroy(&Tools[i]->GetSceneObject());
    Tools.resize(1);
    engine::Toggle& first = *Tools.front();
    // The rename must come before the panel search, which compares names with this toggle, as
    // ToggleOnClick does later.
    first.GetSceneObject().SetName(NeonToolName);
    ListenTo(first);
    ToolsContainer.clear();
    // Its option panel carries its name, as every tool's does.
    for (engine::SceneObject* child : GetSceneObject().GetChildren()) {
        if (!child->IsActiveInHierarchy() || child->GetName() != first.GetSceneObject().GetName()) continue;
        UIPanel* panel = child->GetComponent<UIPanel>();
        if (panel == nullptr) panel = child->AddComponent<UIPanel>();
        currentTool = panel;
        panel->ActivatePanel();
        ToolsContainer.push_back(panel);
        break;
    }
    if (auto* tool = first.GetSceneObject().GetComponent<ChangeBrushOnClickController>()) {
        // Coming back from a mode selects the tool again, which must give the neon brush back.
        tool->Brush = NeonBrush;
        ChangeBrushOnClickController::LastTool = tool;
    }
    // Comes last, so that the listener, the panel and the neon brush are in place when the toggle
    // reports its change.
    first.SetIsOn(true);
}

void ToolSwitcher::StartOrdinary() {
    SetActive(SaveBloom, false);
    SetActive(ScreenCameraBloom, false);
    ToolsContainer.clear();
    for (engine::SceneObject* child : GetSceneObject().GetChildren()) {
        UIPanel* panel = child->GetComponent<UIPanel>();
        if (panel == nullptr) {
            panel = child->AddComponent<UIPanel>();
            // Set just for panels added here; a child that brought its own UIPanel keeps its
            // setting.
            panel->isActiveOnStart = false;
        }
        panel->DisableObjectOnDeactivation = true;
        ToolsContainer.push_back(panel);
    }
    for (auto& tool : Tools)
        if (tool) ListenTo(*tool);
    // Called directly, so the panels match the toggle that is already on without waiting for a
    // tap.
    ToggleOnClick(true);
}

void ToolSwitcher::ToggleOnClick(bool value) {
    // Moving from one tool to another can report both an off and an on; the off is ignored. The
    // value is just a trigger, as the choice itself is read from the group.
    if (!value || Tools.empty() || !Tools.front() || Tools.front()->GetGroup() == nullptr) return;
    activeToggle = nullptr;
    for (engine::Toggle* toggle : Tools.front()->GetGroup()->GetToggles())
        if (toggle->IsOn()) activeToggle = &toggle->GetSceneObject();
    // With no toggle on, or no panel of that name, this stays null: the selection panel turns
    // transparent and all tool panels are put away.
    currentTool = nullptr;
    for (auto& panel : ToolsContainer)
        if (panel && activeToggle && panel->GetSceneObject().GetName() == activeToggle->GetName()) currentTool = panel;

    if (UIPanel* shown = currentTool.Get()) {
        shown->FadeInTime = shown->FadeOutTime = TweenTime;
        shown->ActivatePanel();
        Slide(*shown, 1, TweenTime, EaseType);
        // The panel's own choice (a colour, a texture) applies again to the newly chosen tool.
        const auto& children = shown->GetSceneObject().GetChildren();
        // The choices are looked for in a ToggleGroup on the first child of the panel's first
        // child. Invoking the event directly repeats the choice without changing the toggle.
        if (!children.empty() && !children.front()->GetChildren().empty()) {
            if (auto* group = children.front()->GetChildren().front()->GetComponent<engine::ToggleGroup>())
                for (engine::Toggle* toggle : group->GetToggles())
                    if (toggle->IsOn()) toggle->onValueChanged.Invoke(true);
        }
    }
    if (selectionPanel) selectionPanel->alpha = currentTool ? 1.0f : 0.0f;
    for (auto& panel : ToolsContainer) {
        if (!panel || panel == currentTool) continue;
        panel->FadeInTime = panel->FadeOutTime = TweenTime;
        panel->DeactivatePanel();
        Slide(*panel, 0, TweenTime, EaseType);
    }
}

void ToolSwitcher::ActivateTool() {
    if (!activeToggle) return;
    if (auto* toggle = activeToggle->GetComponent<engine::Toggle>()) toggle->SetIsOn(true);
}

// activeToggle is left as it is, so ActivateTool can still find the tool after its panel was
// hidden.
void ToolSwitcher::HideCurrentTool() {
    if (!currentTool) return;
    currentTool->DeactivatePanel();
    currentTool = nullptr;
    if (selectionPanel) selectionPanel->alpha = 0;
}

void ToolSwitcher::ScrollUp() { Scroll(0.05f); }
void ToolSwitcher::ScrollDown() { Scroll(-0.05f); }

void ToolSwitcher::Scroll(float step) {
    if (!currentTool) return;
    // The earlier scroll is stopped before the position is read, so quick taps continue from where
    // the list is now.
    engine::tween::Kill("Scroll");
    auto* scroll = currentTool->GetSceneObject().GetComponent<engine::ScrollRect>();
    if (scroll == nullptr) return;
    const float now = scroll->GetVerticalNormalizedPosition();
    // The limit is tested on the start, not the target: from 0.98 a step of 0.05 still aims at
    // 1.03, and from 1.03 a further step up does nothing.
    if (step > 0 ? now > 1 : now < 0) return;
    engine::Ref<engine::ScrollRect> ref(scroll);
    engine::tween::Value(now, now + step, 0.2f, [ref](float v) {
        if (ref) ref->SetVerticalNormalizedPosition(v);
    }).SetId("Scroll");
}

}  // namespace wobblo
