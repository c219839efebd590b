/*
 * Shows a short notice on one shared panel and keeps it out of the modal dialog's way. A trigger
 * hides the panel, swaps the text, places it, shows it and schedules its hiding; each update
 * places it again, so it follows a dialog that opens or closes meanwhile.
 */
#include "app/ui/UIToastNotification.hpp"

#include <algorithm>

#include "app/ui/OverlayInstance.hpp"
#include "app/ui/UIPopupBox.hpp"
#include "engine/ui/RectTransform.hpp"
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

void UIToastNotification::Update() {
    UIPanel::Update();
    PlaceClearOfDialog();
}

void UIToastNotification::PlaceClearOfDialog() {
    engine::RectTransform* rect = pill.Get();
    if (rect == nullptr) return;
    UIPopupBox* dialog = UIPopupBox::Shown();
    // A copy, so narrowing it leaves the stored placement intact. With a dialog 1000 wide and a
    // corner room of 160 the cap is 680: a width of 900 shrinks to 680, 500 stays.
    Placement place = dialog != nullptr ? whileDialog : usual;
    if (dialog != nullptr && dialog->ContainerPanel)
        place.size.x = std::min(place.size.x, dialog->ContainerPanel->GetSize().x - 2 * dialogCornerRoom);
    rect->anchorMin = rect->anchorMax = place.anchor;
    rect->pivot = {0.5f, place.anchor.y};
    rect->anchoredPosition = place.position;
    rect->sizeDelta = place.size;
}

void UIToastNotification::SetToastText(const std::string& text) {
    if (_ToastText) _ToastText->SetText(text);
}

void UIToastNotification::TriggerToast(const std::string& text, float time) {
    DeactivatePanel();
    SetToastText("");
    SetToastText(text);
    PlaceClearOfDialog();
    ActivatePanel();
    // Drops the timer of an earlier toast; otherwise a 3 second toast replaced after 2 seconds
    // would hide its successor 1 second later.
    CancelInvoke();
    if (time > 0) Invoke("KillToast", time, [this] { KillToast(); });
}

void UIToastNotification::KillToast() {
    DeactivatePanel();
    SetToastText("");
}

}  // namespace wobblo
