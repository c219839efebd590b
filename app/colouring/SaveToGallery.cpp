/*
 * Takes a tap on save through permission, a yes-or-no question, a flash and the write of the
 * gallery copy. OnYes starts the flash and the save side by side with one shared Outcome; each
 * reports into it and calls TellWhenDone, which stays quiet until both results are in. Canvas
 * input is blocked while the question is open, so each way out of it has to lift the block.
 */
#include "app/colouring/SaveToGallery.hpp"

#include "app/colouring/SaveCamera.hpp"
#include "app/localization/LocalizedText.hpp"
#include "app/services/NativeGallery.hpp"
#include "app/ui/UIPopupBox.hpp"
#include "app/ui/UIToastNotification.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "kit/CanvasController.hpp"
#include "kit/KitState.hpp"

namespace wobblo {

namespace {

// The fallback is used when the tag has no localized text; without a toast instance nothing shows.
void Toast(const char* tag, const char* fallback) {
    if (UIToastNotification* toast = UIToastNotification::Instance())
        toast->TriggerToast(LocalizedText::GetLocalizedText(tag).value_or(fallback), 1);
}

}  // namespace

void SaveToGallery::OnClickSave() {
    switch (NativeGallery::CheckPermission(ProductName)) {
        case NativeGallery::Permission::Denied: Toast("OnSaveImageFailed", DeniedText); return;
        // The child taps save again once the question is answered.
        case NativeGallery::Permission::ShouldAsk: NativeGallery::RequestPermission(ProductName); return;
        case NativeGallery::Permission::Granted: break;
    }
    // A stroke in progress is ended before the question opens, ahead of the picture being taken.
    if (kit::CanvasController* canvas = Canvas.Get()) canvas->EndStroke();
    kit::KitState::inputBlocked = true;
    UIPopupBox* box = UIPopupBox::Instance();
    if (box == nullptr) {
        kit::KitState::inputBlocked = false;
        return;
    }
    engine::Ref<SaveToGallery> self(this);
    // Yes lifts the block at the end of OnYes, or right here if this component is gone by then; No
    // lifts it in its own callback.
    box->SetDataYesNo(
        LocalizedText::GetLocalizedText("OnSaveToGallery").value_or(QuestionText),
        [self] {
            if (self) self->OnYes();
            else kit::KitState::inputBlocked = false;
        },
        [] { kit::KitState::inputBlocked = false; }, EDialogBoxSizes::Medium_Landscape, false);
}

void SaveToGallery::OnYes() {
    // Shared ownership, because the flash and the save callback can both finish after this method
    // has returned.
    auto outcome = std::make_shared<Outcome>();
    Flash(outcome);
    SaveCamera* camera = Camera.Get();
    kit::CanvasController* canvas = Canvas.Get();
    if (camera != nullptr && canvas != nullptr) {
        // A path function that is already set stays. The id "abc" gives the file name
        // "Wobbloabc.jpg".
        if (!camera->galleryPath)
            camera->galleryPath = [](const std::string& uniqueId) {
                return NativeGallery::AlbumFile(ProductName, std::string(ProductName) + uniqueId + ".jpg");
            };
        camera->SaveImage(*canvas, true, [outcome](bool written) {
            outcome->written = written;
            TellWhenDone(*outcome);
        });
    } else {
        outcome->written = false;
        TellWhenDone(*outcome);
    }
    kit::KitState::inputBlocked = false;
}

void SaveToGallery::TellWhenDone(const Outcome& outcome) {
    // The second test asks whether a write result exists, not whether it was good. If the write
    // ends after 0.1 seconds and the flash after 0.3, the first call returns here and the second
    // shows the toast.
    if (!outcome.flashed || !outcome.written) return;
    if (*outcome.written)
        Toast("OnSaveImage", SavedText);
    else
        Toast("OnSaveToGalleryFailed", NotSavedText);
}

engine::tween::Tween SaveToGallery::FlashScreen(engine::CanvasGroup& flash) {
    return engine::tween::Fade(flash, 1, 0.15f)
        .SetEase(engine::tween::Ease::OutCubic)
        .SetLoops(2, engine::tween::LoopType::Yoyo);
}

void SaveToGallery::Flash(std::shared_ptr<Outcome> outcome) {
    engine::CanvasGroup* flash = FlashPanel.Get();
    if (flash == nullptr) {
        // Without a panel the flash counts as done at once, so the write result alone brings the
        // toast. OnYes calls this before saving for that reason.
        outcome->flashed = true;
        return;
    }
    engine::Ref<engine::CanvasGroup> flashRef(flash);
    flash->alpha = 0;
    FlashScreen(*flash)
        .OnStart([flashRef] {
            // The sheet catches touches from the start of the flash until it completes.
            if (flashRef) flashRef->blocksRaycasts = true;
        })
        .OnComplete([flashRef, outcome] {
            if (flashRef) flashRef->blocksRaycasts = false;
            outcome->flashed = true;
            TellWhenDone(*outcome);
        });
}

}  // namespace wobblo
