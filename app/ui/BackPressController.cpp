/*
 * Decides what a press of the back key does by asking in a fixed order: an advertisement, the open
 * dialog, the open overlays, the view stack, and last the question whether to quit. The first that
 * applies ends the handling, so one press has one effect. The overlay list is shared by all
 * controllers, while the key listener is tied to the component being enabled.
 */
#include "app/ui/BackPressController.hpp"

#include "app/ui/HardwareInputManager.hpp"
#include "app/ui/UIPanel.hpp"
#include "app/ui/UIPopupBox.hpp"
#include "app/ui/UIViewController.hpp"
#include "engine/ads/AdScreen.hpp"
#include "engine/platform/Application.hpp"

namespace wobblo {

UIViewController* BackPressController::ViewController() {
    if (!viewController) viewController = GetComponent<UIViewController>();
    return viewController.Get();
}

void BackPressController::OnEnable() {
    HardwareInputManager::OnBack.AddListener([this] { OnPressBack(); }, this);
}

void BackPressController::OnDisable() { HardwareInputManager::OnBack.RemoveListeners(this); }

std::vector<engine::Ref<UIPanel>>& BackPressController::Overlays() {
    static std::vector<engine::Ref<UIPanel>> overlays;
    return overlays;
}

// Entries whose overlay is gone are dropped here, and so is an earlier entry of the same overlay,
// which therefore moves to the end. A null argument only tidies the list.
void BackPressController::AddOverlay(UIPanel* overlay) {
    std::erase_if(Overlays(), [overlay](const engine::Ref<UIPanel>& ref) { return !ref || ref.Get() == overlay; });
    if (overlay != nullptr) Overlays().emplace_back(overlay);
}

void BackPressController::OnPressBack() {
    // The advertisement on top takes the back key; the screen behind it must not move.
    if (engine::AdScreen::TakesTheBackKey()) return;
    UIPopupBox* dialog = UIPopupBox::Instance();
    if (dialog != nullptr && dialog->IsPanelActive) {
        OnExit();
        return;
    }
    for (const engine::Ref<UIPanel>& overlay : Overlays()) {
        if (overlay && overlay->IsPanelActive) {
            overlay->PressBack();
            return;
        }
    }
    UIViewController* stack = ViewController();
    // A stack of one holds just the bottom view, with nothing to step back to, so the press falls
    // through to the quit question.
    if (stack != nullptr && stack->mPanelStack.size() > 1) {
        stack->Back();
        return;
    }
    if (dialog == nullptr) return;
    dialog->SetDataYesNo("Exit App?", [this] { OnExit(); }, [dialog] { dialog->OnClose(); },
                         EDialogBoxSizes::Medium_Landscape, false);
}

void BackPressController::OnExit() {
    if (UIPopupBox* dialog = UIPopupBox::Instance()) dialog->OnClose();
    engine::Application::Quit();
}

}  // namespace wobblo
