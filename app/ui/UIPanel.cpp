/*
 * Shows and hides a panel by fading its canvas group, and reports each stage through events.
 * ActivatePanel and DeactivatePanel start the fades; the tween callbacks switch input on or off,
 * set the state flags and fire the code-side event before the scene-bound one. Separately, Update
 * can compare the panel with the canvas area and tell it and its cached child panels when they
 * come into or leave view. The component getters look things up on first use and keep the result.
 */
#include "app/ui/UIPanel.hpp"

#include "app/ui/UIViewController.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Toggle.hpp"

namespace wobblo {

using engine::tween::Tween;

// The instance id keeps panels apart: panel 42 uses "42Activate" and "42Deactivate", so killing a
// fade by id leaves the other panels' fades alone.
std::string UIPanel::TweenId(const char* suffix) const { return std::to_string(GetInstanceId()) + suffix; }

void UIPanel::OnCreate() {
    if (isActiveOnStart) {
        ActivatePanel();
    } else {
        // Alpha drops to 0 first, so a panel that starts hidden isn't seen fading out;
        // DeactivatePanel still runs its callbacks and events.
        GetCanvasGroup()->alpha = 0;
        DeactivatePanel();
    }
    for (auto& ref : BackButtons) {
        if (engine::Button* button = ref.Get()) {
            // Drops every listener added before creation, so other code that wants to hear a back
            // button has to subscribe after this.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([this] { PressBack(); }, this);
        }
    }
}

void UIPanel::Update() {
    if (CheckForVisiblity) CheckVisibility();
}

// The `true` makes the fade ignore time scale, so panels still open while the game is paused that
// way. An override may return another tween; ActivatePanel attaches the callbacks and the id to
// whatever comes back.
Tween UIPanel::ShowAnimation() {
    return engine::tween::Fade(*GetCanvasGroup(), 1, FadeInTime).SetUpdate(engine::tween::UpdateType::Fixed, true);
}

Tween UIPanel::HideAnimation() {
    return engine::tween::Fade(*GetCanvasGroup(), 0, FadeOutTime).SetUpdate(engine::tween::UpdateType::Fixed, true);
}

void UIPanel::ActivatePanel() {
    // DeactivateControl may have switched the object off, when DisableObjectOnDeactivation is set.
    GetSceneObject().SetActive(true);
    CacheUIPanels();
    // Stops a fade-out still under way; otherwise two tweens would pull the same alpha in opposite
    // directions.
    engine::tween::Kill(TweenId("Deactivate"));
    // The fade can outlast the panel, so the callbacks hold a Ref and test it before touching any
    // member.
    engine::Ref<UIPanel> self(this);
    ShowAnimation()
        .OnStart([self] {
            if (!self) return;
            self->CallBackOnReadyToActivate.Invoke();
            self->OnReadyToActivate.Invoke();
        })
        .OnComplete([self] {
            if (!self) return;
            self->IsVisible = true;
            self->ActivateControl();
            self->CallBackOnActivate.Invoke();
            self->OnActivate.Invoke();
        })
        .SetId(TweenId("Activate"));
    _pressedBack = false;
}

void UIPanel::DeactivatePanel() {
    CacheUIPanels();
    engine::tween::Kill(TweenId("Activate"));
    engine::Ref<UIPanel> self(this);
    HideAnimation()
        .OnStart([self] {
            if (!self) return;
            // Input is cut when the fade-out starts, whereas ActivatePanel gives it back only when
            // the fade-in ends, so a half-faded panel takes no clicks.
            self->DeactivateControl();
            self->CallBackOnReadyToDeactivate.Invoke();
            self->OnReadyToDeactivate.Invoke();
        })
        .OnComplete([self] {
            if (!self) return;
            self->CallBackOnDeactivate.Invoke();
            self->OnDeactivate.Invoke();
            self->IsVisible = false;
            if (!self->_pressedBack) return;
            // Cleared before the second DeactivatePanel, whose own completion would otherwise
            // enter this branch again and keep repeating the hide.
            self->_pressedBack = false;
            if (self->DisableOnBack) self->DeactivatePanel();
            if (self->DestroyOnBack) engine::Destroy(&self->GetSceneObject());
        })
        .SetId(TweenId("Deactivate"));
}

void UIPanel::ActivateControl() {
    engine::CanvasGroup* group = GetCanvasGroup();
    group->interactable = true;
    group->blocksRaycasts = true;
    IsPanelActive = true;
}

void UIPanel::DeactivateControl() {
    engine::CanvasGroup* group = GetCanvasGroup();
    group->interactable = false;
    group->blocksRaycasts = false;
    IsPanelActive = false;
    if (DisableObjectOnDeactivation) GetSceneObject().SetActive(false);
}

void UIPanel::OnToggle(bool isOn) { isOn ? ActivatePanel() : DeactivatePanel(); }

void UIPanel::OnToggleOpposite(bool isOn) { isOn ? DeactivatePanel() : ActivatePanel(); }

// IsPanelActive turns true at the end of a fade-in but false at the start of a fade-out, so a
// switch during a fade-in counts as inactive and shows the panel again.
void UIPanel::OnToggleSwitch() { IsPanelActive ? DeactivatePanel() : ActivatePanel(); }

// The flag is used up when the fade-out completes, and only then do DisableOnBack and
// DestroyOnBack apply; a plain DeactivatePanel leaves both without effect.
void UIPanel::PressBack() {
    ViewController().Back();
    _pressedBack = true;
}

// The list is built once and reused; after adding or removing child panels, set isDirty or the
// cache stays as it was.
void UIPanel::CacheUIPanels() {
    if (!isDirty) return;
    ChildUIPanelCache.clear();
    GetChildUIPanels(GetSceneObject());
    isDirty = false;
}

// Goes down only through children that are panels themselves. With panel A > plain object > panel
// B, the search from A stops at the plain object and B isn't cached.
void UIPanel::GetChildUIPanels(engine::SceneObject& go) {
    for (engine::SceneObject* child : go.GetChildren()) {
        if (auto* panel = child->GetComponent<UIPanel>()) {
            ChildUIPanelCache.emplace_back(panel);
            GetChildUIPanels(*child);
        }
    }
}

bool UIPanel::IsAlphaOn() { return CheckOnlyBoundsVisibility || GetCanvasGroup()->alpha > 0; }

void UIPanel::CheckVisibility() {
    engine::Canvas* canvas = GetCanvas();
    engine::RectTransform* own = GetRectTransform();
    if (canvas == nullptr || own == nullptr) return;
    const engine::Rect area = canvas->GetSceneObject().GetComponent<engine::RectTransform>()->GetWorldRect();
    const engine::Rect panel = own->GetWorldRect();
    // The comparisons are strict, so touching edges count as on screen: an area ending at x = 100
    // and a panel starting at 100 give 100 > 100, which is false.
    const bool outside = panel.xMax() < area.x || panel.x > area.xMax() || panel.y > area.yMax() || panel.yMax() < area.y;

    if (!outside && IsAlphaOn()) {
        // The hooks run only on a change of state, not on every frame the panel stays in view.
        if (IsVisible) return;
        IsVisible = true;
        CacheUIPanels();
        for (auto& ref : ChildUIPanelCache) {
            if (UIPanel* child = ref.Get()) {
                child->IsVisible = true;
                if (child->OnBecomeVisible) child->OnBecomeVisible();
                child->OnVisible();
            }
        }
        OnVisible();
        if (OnBecomeVisible) OnBecomeVisible();
    } else {
        if (!IsVisible) return;
        IsVisible = false;
        for (auto& ref : ChildUIPanelCache) {
            if (UIPanel* child = ref.Get()) {
                child->IsVisible = false;
                if (child->OnBecomeInvisible) child->OnBecomeInvisible();
                child->OnInvisible();
            }
        }
        OnInvisible();
        if (OnBecomeInvisible) OnBecomeInvisible();
    }
}

// Adds the group when the object has none, which is why callers use the result without a null
// check.
engine::CanvasGroup* UIPanel::GetCanvasGroup() {
    if (!_CanvasGroup) {
        auto* group = GetComponent<engine::CanvasGroup>();
        _CanvasGroup = group != nullptr ? group : GetSceneObject().AddComponent<engine::CanvasGroup>();
    }
    return _CanvasGroup.Get();
}

engine::RectTransform* UIPanel::GetRectTransform() {
    if (!_RectTransform) _RectTransform = GetComponent<engine::RectTransform>();
    return _RectTransform.Get();
}

// Gives the rect of the panel's canvas, not of its direct parent object; null when no canvas is
// found.
engine::RectTransform* UIPanel::GetParentRectTransform() {
    if (!_ParentRectTransform) {
        if (engine::Canvas* canvas = GetCanvas()) _ParentRectTransform = canvas->GetComponent<engine::RectTransform>();
    }
    return _ParentRectTransform.Get();
}

engine::Toggle* UIPanel::GetToggle() {
    if (!_Toggle) {
        auto* toggle = GetComponent<engine::Toggle>();
        _Toggle = toggle != nullptr ? toggle : GetSceneObject().AddComponent<engine::Toggle>();
    }
    return _Toggle.Get();
}

engine::Button* UIPanel::GetButton() {
    if (!_Button) {
        auto* button = GetComponent<engine::Button>();
        _Button = button != nullptr ? button : GetSceneObject().AddComponent<engine::Button>();
    }
    return _Button.Get();
}

engine::Canvas* UIPanel::GetCanvas() {
    if (!_Canvas) {
        engine::SceneObject* root = GetSceneObject().GetRoot();
        engine::Canvas* canvas = root->GetComponent<engine::Canvas>();
        if (canvas == nullptr) canvas = root->GetComponentInChildren<engine::Canvas>(true);
        // A miss isn't stored, so each later call searches again and can pick up a canvas added
        // since. Callers must handle null.
        if (canvas == nullptr) {
            engine::Log::Warning("No canvas found for the panel " + GetName());
            return nullptr;
        }
        _Canvas = canvas;
    }
    return _Canvas.Get();
}

// The controller sits on the root object, so all panels under one root share it, and the first to
// ask creates it.
UIViewController& UIPanel::ViewController() {
    if (!_viewController) {
        engine::SceneObject* root = GetSceneObject().GetRoot();
        auto* controller = root->GetComponent<UIViewController>();
        _viewController = controller != nullptr ? controller : root->AddComponent<UIViewController>();
    }
    return *_viewController;
}

}  // namespace wobblo
