#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace engine {
class Button;
class RectTransform;
class Text;
class Toggle;
}  // namespace engine

namespace wobblo {

class UIScrollable;
class UIViewController;

// A screen, sub-screen, overlay or pop-up: shown and hidden by fading its canvas group, with
// callbacks before and after each transition, optional back buttons and an optional per-frame
// check of whether it is on screen.
class UIPanel : public engine::Component {
public:
    bool IsPanelActive = false;
    bool DisableObjectOnDeactivation = false;
    bool isToggle = false;
    bool isButton = false;
    bool isDirty = true;
    bool isActiveOnStart = true;
    bool CheckForVisiblity = false;
    bool IsVisible = false;
    bool CheckOnlyBoundsVisibility = false;
    float FadeInTime = 0.2f;
    float FadeOutTime = 0.2f;
    std::vector<engine::Ref<engine::Button>> BackButtons;
    bool DisableOnBack = false;
    bool DestroyOnBack = false;
    engine::Ref<UIScrollable> ContentHolder;
    engine::Ref<engine::Text> PanelTitle;
    std::vector<engine::Ref<UIPanel>> ChildUIPanelCache;
    std::function<void()> OnBecomeVisible;
    std::function<void()> OnBecomeInvisible;

    // Set by code; callers add to them.
    engine::Event<> CallBackOnActivate;
    engine::Event<> CallBackOnReadyToActivate;
    engine::Event<> CallBackOnReadyToDeactivate;
    engine::Event<> CallBackOnDeactivate;
    // Bound in scene data.
    engine::Event<> OnReadyToActivate;
    engine::Event<> OnActivate;
    engine::Event<> OnReadyToDeactivate;
    engine::Event<> OnDeactivate;

    void ActivatePanel();
    void DeactivatePanel();
    void ActivateControl();
    void DeactivateControl();
    void OnToggle(bool isOn);
    void OnToggleOpposite(bool isOn);
    void OnToggleSwitch();

    void CacheUIPanels();
    void GetChildUIPanels(engine::SceneObject& go);
    bool IsAlphaOn();
    void CheckVisibility();

    engine::CanvasGroup* GetCanvasGroup();
    void SetCanvasGroup(engine::CanvasGroup* group) { _CanvasGroup = group; }
    engine::RectTransform* GetRectTransform();
    engine::RectTransform* GetParentRectTransform();
    engine::Toggle* GetToggle();
    engine::Button* GetButton();
    engine::Canvas* GetCanvas();
    void SetCanvas(engine::Canvas* canvas) { _Canvas = canvas; }
    UIViewController& ViewController();

    virtual engine::tween::Tween ShowAnimation();
    virtual engine::tween::Tween HideAnimation();
    virtual void OnVisible() {}
    virtual void OnInvisible() {}
    virtual void SetBasicData(const std::map<std::string, std::any>& data) {}
    virtual void PressBack();

    // The identifiers of this panel's fade tweens.
    std::string TweenId(const char* suffix) const;

protected:
    // The creation step: shows or hides the panel and wires its back buttons. Panels that add to
    // it call this at the point where their own creation wants it.
    void OnCreate() override;
    // The per-frame step: the on-screen check.
    void Update() override;

    bool _pressedBack = false;

private:
    engine::Ref<engine::CanvasGroup> _CanvasGroup;
    engine::Ref<engine::RectTransform> _RectTransform;
    engine::Ref<engine::RectTransform> _ParentRectTransform;
    engine::Ref<engine::Toggle> _Toggle;
    engine::Ref<engine::Button> _Button;
    engine::Ref<engine::Canvas> _Canvas;
    engine::Ref<UIViewController> _viewController;
};

}  // namespace wobblo
