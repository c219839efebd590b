/*
 * Keeps one shared dialog box and fills it for each request with a message and OK, a message and
 * yes/no, or an image and a close button. Each SetData method stores the handlers, picks the
 * visible parts, sizes the box and then activates it. A button press does not call its handler
 * directly: it hooks the handler to the panel's deactivation callback and starts closing. A scene
 * change empties that callback first, so a pending answer is dropped.
 */
#include "app/ui/UIPopupBox.hpp"

#include "app/core/EnumeratorExtensions.hpp"
#include "app/core/Utilities.hpp"
#include "app/ui/OverlayInstance.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace wobblo {

// Looks only at the cached box and does not create one, unlike Instance(). A box whose active flag
// is off still counts while its alpha is above zero, so one that is partly faded is reported as
// shown.
UIPopupBox* UIPopupBox::Shown() {
    UIPopupBox* dialog = Shared()._instance.Get();
    if (dialog == nullptr || !dialog->GetSceneObject().IsActiveInHierarchy()) return nullptr;
    return dialog->IsPanelActive || dialog->GetCanvasGroup()->alpha > 0 ? dialog : nullptr;
}

UIPopupBox* UIPopupBox::Instance() {
    UIPopupBox* box = FindOrCreateOverlay(Shared()._instance, Container(), "PopUpBox");
    if (box != nullptr) Shared().isSpawnedAlready = true;
    return box;
}

engine::SceneObject& UIPopupBox::Container() { return FindOrCreateHolder(Shared()._container, "PopUpContainer"); }

void UIPopupBox::OnCreate() {
    // A box counts as a duplicate only when the cache holds a different one. Instance() makes a
    // copy only while the cache is empty, so its own copy passes this test.
    if (Shared().isSpawnedAlready && Shared()._instance && Shared()._instance.Get() != this) {
        engine::Log::Debug("Deleting duplicate");
        engine::Destroy(&GetSceneObject());
    }
    Shared().isSpawnedAlready = true;
    if (engine::Canvas* canvas = GetCanvas()) canvas->sortingOrder = CriticalLayerSortingOrder;
    // A scene change closes an open dialog without running any of its handlers.
    engine::SceneManager::SceneLoaded().AddListener(
        [this](engine::Scene&, engine::LoadSceneMode) {
            // The listeners have to go before the panel is deactivated, because a handler queued
            // by CloseThen would otherwise run as the box closes.
            CallBackOnDeactivate.RemoveAllListeners();
            DeactivatePanel();
        },
        this);
    UIPanel::OnCreate();
}

// The scene-loaded listener captures `this`, so it must not outlive the box.
void UIPopupBox::OnDestroy() { engine::SceneManager::SceneLoaded().RemoveListeners(this); }

void UIPopupBox::ShowButtons(bool ok, bool yesNo, bool close) {
    auto show = [](engine::Ref<engine::SceneObject>& button, bool on) {
        if (button) button->SetActive(on);
    };
    show(OKButton, ok);
    show(YesButton, yesNo);
    show(NoButton, yesNo);
    show(CloseButton, close);
}

void UIPopupBox::SetDataOk(const std::string& displayText, Callback OkImplementation, EDialogBoxSizes DSize,
                           bool reset) {
    // The reset returns the text to centred and plain, so a caller that styled the text beforehand
    // passes `reset` as false to keep that style.
    if (reset) ResetFormat();
    if (Description) Description->SetText(displayText);
    OnClickOk = std::move(OkImplementation);
    // The box is reused, so handlers left from an earlier request are cleared along with setting
    // the new one.
    OnClickYes = OnClickNo = OnClickClose = nullptr;
    ShowButtons(true, false, false);
    if (Description) Description->GetSceneObject().SetActive(true);
    if (ImageAnnouncement) ImageAnnouncement->GetSceneObject().SetActive(false);
    AdjustDialogSize(DSize);
    ActivatePanel();
}

void UIPopupBox::SetDataYesNo(const std::string& displayText, Callback yesImplementation, Callback noImplementation,
                              EDialogBoxSizes DSize, bool reset) {
    if (reset) ResetFormat();
    if (Description) Description->SetText(displayText);
    OnClickYes = std::move(yesImplementation);
    OnClickNo = std::move(noImplementation);
    OnClickOk = OnClickClose = nullptr;
    ShowButtons(false, true, false);
    if (Description) Description->GetSceneObject().SetActive(true);
    if (ImageAnnouncement) ImageAnnouncement->GetSceneObject().SetActive(false);
    AdjustDialogSize(DSize);
    ActivatePanel();
}

void UIPopupBox::SetDataImageAnnouncement(std::shared_ptr<engine::Sprite> toDisplay, Callback closeImplementation,
                                          EDialogBoxSizes DSize) {
    // Without a picture the request ends before anything is changed, and a dialog already open
    // keeps its content and handlers.
    if (!toDisplay) return;
    if (ImageAnnouncement) ImageAnnouncement->sprite = std::move(toDisplay);
    OnClickClose = std::move(closeImplementation);
    OnClickOk = OnClickYes = OnClickNo = nullptr;
    ShowButtons(false, false, true);
    if (Description) Description->GetSceneObject().SetActive(false);
    if (ImageAnnouncement) ImageAnnouncement->GetSceneObject().SetActive(true);
    AdjustDialogSize(DSize);
    ActivatePanel();
}

void UIPopupBox::SetImageProperties(std::shared_ptr<engine::Sprite> imageSprite, std::optional<engine::Color> newColor) {
    if (!ImageAnnouncement) return;
    ImageAnnouncement->GetSceneObject().SetActive(true);
    ImageAnnouncement->sprite = std::move(imageSprite);
    // The tint moves to the new colour over half a second; with no colour given it goes to white,
    // which shows the sprite untinted.
    engine::tween::ColorTo(*ImageAnnouncement, newColor.value_or(engine::Color::White()), 0.5f);
}

void UIPopupBox::SetTextProperties(engine::TextAnchor alignment, bool bold, bool italic,
                                   std::optional<engine::Color> newColor) {
    if (!Description) return;
    Description->alignment = alignment;
    Description->bold = bold;
    Description->italic = italic;
    if (newColor) Description->color = *newColor;
}

// Passing no colour leaves the text's current colour as it is; only alignment, bold and italic are
// reset.
void UIPopupBox::ResetFormat() { SetTextProperties(engine::TextAnchor::MiddleCenter, false, false, std::nullopt); }

void UIPopupBox::CloseThen(Callback& handler) {
    // The listener keeps its own copy, so the answer chosen now still runs if a later request
    // replaces the stored handlers before the box has closed.
    Callback chosen = handler;
    CallBackOnDeactivate.AddListener([this, chosen] {
        if (chosen) chosen();
        // Emptying the callback makes the handler run for this closing only and not again the next
        // time the reused box closes.
        CallBackOnDeactivate.RemoveAllListeners();
    });
    DeactivatePanel();
}

void UIPopupBox::OnOk() { CloseThen(OnClickOk); }
void UIPopupBox::OnYes() { CloseThen(OnClickYes); }
void UIPopupBox::OnNo() { CloseThen(OnClickNo); }
void UIPopupBox::OnClose() { CloseThen(OnClickClose); }

// The size's description holds two margins as "horizontal|vertical", each taken once from the
// whole canvas side, not from both edges. For example, "100|200" on a canvas of 1920 by 1080 gives
// a box of 1820 by 880.
void UIPopupBox::AdjustDialogSize(EDialogBoxSizes DSize) {
    engine::Canvas* canvas = GetCanvas();
    if (canvas == nullptr || !ContainerPanel) return;
    const std::string description = EnumeratorExtensions::GetDescription(DSize);
    const std::size_t bar = description.find('|');
    const int horizontal = Utilities::ToInt(description.substr(0, bar));
    // With no bar the whole description is the horizontal margin, and the box gets the full canvas
    // height.
    const int vertical = bar == std::string::npos ? 0 : Utilities::ToInt(description.substr(bar + 1));
    const engine::Vector2 size = canvas->GetComponent<engine::RectTransform>()->GetSize();
    using Axis = engine::RectTransform::Axis;
    ContainerPanel->SetSizeWithCurrentAnchors(Axis::Horizontal, size.x - static_cast<float>(horizontal));
    ContainerPanel->SetSizeWithCurrentAnchors(Axis::Vertical, size.y - static_cast<float>(vertical));
}

}  // namespace wobblo
