/*
 * Keeps a stack of panels, with the last entry on top, and switches panels on and off as entries
 * come and go. Activate pushes an entry, Back pops according to the type of the top one, and
 * ShowBaseView and Flush pop repeatedly through HideTop. Flush raises no event, so Back on a base
 * view is silent too.
 */
#include "app/ui/UIViewController.hpp"

#include <algorithm>

#include "app/ui/UIPanel.hpp"

namespace wobblo {

void UIViewController::Activate(UIPanel* panel, UIType type, const std::function<void()>& callBack) {
    if (panel == nullptr) return;
    // A panel that is already on top is left alone: no event is raised and callBack does not run.
    if (!mPanelStack.empty() && mPanelStack.back().mPanel.Get() == panel) return;
    switch (type) {
        case UIType::StackedView:
            OnLandedOnLastPanel.Invoke(false);
            break;
        case UIType::BaseView:
            OnLandedOnLastPanel.Invoke(true);
            break;
        case UIType::NormalView:
            OnLandedOnLastPanel.Invoke(false);
            if (!mPanelStack.empty()) {
                if (UIPanel* top = mPanelStack.back().mPanel.Get()) top->DeactivatePanel();
            }
            break;
    }
    auto existing = std::find_if(mPanelStack.begin(), mPanelStack.end(),
                                 [panel](const ViewInformation& v) { return v.mPanel.Get() == panel; });
    // Keeps one entry per panel: activating B on the stack A, B, C gives A, C, B, with B under its
    // new type.
    if (existing != mPanelStack.end()) mPanelStack.erase(existing);
    mPanelStack.push_back({type, panel});
    panel->ActivatePanel();
    if (callBack) callBack();
}

void UIViewController::HideTop() {
    // The stack must not be empty here, which each caller checks first. An entry whose panel is
    // gone is still popped.
    if (UIPanel* top = mPanelStack.back().mPanel.Get()) top->DeactivatePanel();
    mPanelStack.pop_back();
}

void UIViewController::Back() {
    if (mPanelStack.empty()) return;
    switch (mPanelStack.back().mType) {
        case UIType::StackedView:
            HideTop();
            OnLandedOnLastPanel.Invoke(mPanelStack.size() == 1);
            break;
        case UIType::NormalView: {
            HideTop();
            if (mPanelStack.empty()) return;
            const ViewInformation& top = mPanelStack.back();
            if (UIPanel* panel = top.mPanel.Get()) panel->ActivatePanel();
            OnLandedOnLastPanel.Invoke(top.mType == UIType::BaseView && mPanelStack.size() == 1);
            break;
        }
        case UIType::BaseView:
            Flush();
            break;
    }
}

void UIViewController::ShowBaseView() {
    while (!mPanelStack.empty() && mPanelStack.back().mType != UIType::BaseView) HideTop();
    OnLandedOnLastPanel.Invoke(true);
}

void UIViewController::Flush() {
    while (!mPanelStack.empty()) HideTop();
}

}  // namespace wobblo
