/*
 * Shows one shared toast: TriggerToast replaces the text on display and schedules KillToast, which
 * hides the panel and empties the text. Instance finds or creates the toast under Container.
 */
#include "app/ui/UIToastNotification.hpp"

#include "app/ui/OverlayInstance.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo {

UIToastNotification* UIToastNotification::Instance() {
    UIToastNotification* toast = FindOrCreateOverlay(Shared()._instance, Container(), "Toast");
    if (toast != nullptr) Shared().isSpawnedAlready = true;
    return toast;
}

engine::SceneObject& UIToastNotification::Container() { return FindOrCreateHolder(Shared()._container, "ToastContainer"); }

void UIToastNotification::OnCreate() {
    SetUpOverlay(*this, Shared(), CriticalLayerSortingOrder);
    UIPanel::OnCreate();
}

void UIToastNotification::SetToastText(const std::string& text) {
    if (_ToastText) _ToastText->SetText(text);
}

void UIToastNotification::TriggerToast(const std::string& text, float time) {
    DeactivatePanel();
    SetToastText("");
    SetToastText(text);
    ActivatePanel();
    // Drops the timer of the previous toast, which would otherwise close this one early: a toast
    // triggered 2 seconds into a 3 second one would vanish after 1 second.
    CancelInvoke();
    if (time > 0) Invoke("KillToast", time, [this] { KillToast(); });
}

void UIToastNotification::KillToast() {
    DeactivatePanel();
    SetToastText("");
}

}  // namespace wobblo
