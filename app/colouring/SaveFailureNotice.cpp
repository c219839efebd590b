/*
 * Shows a card with a voice line when a failed save is reported. Both the failure event and each
 * enabling of the component end in TellIfNeeded, which asks PictureSaveStatus whether a notice is
 * due and then runs one tween chain that shows the card and switches it off again.
 */
#include "app/colouring/SaveFailureNotice.hpp"

#include "app/colouring/ColoringSeams.hpp"
#include "app/colouring/PictureSaveStatus.hpp"
#include "app/localization/LocalizedText.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo {

void SaveFailureNotice::OnEnable() {
    engine::Ref<SaveFailureNotice> self(this);
    _listener = PictureSaveStatus::OnFailed().AddListener([self] {
        if (self) self->TellIfNeeded();
    });
    // A failure while the screen was away (the save on leaving) is told when the child comes back.
    TellIfNeeded();
}

void SaveFailureNotice::OnDisable() {
    PictureSaveStatus::OnFailed().RemoveListener(_listener);
    _listener = 0;
}

bool SaveFailureNotice::IsShowing() const {
    const engine::CanvasGroup* card = Card.Get();
    return card != nullptr && card->GetSceneObject().IsActiveSelf();
}

void SaveFailureNotice::TellIfNeeded() {
    engine::CanvasGroup* card = Card.Get();
    // The card is tested first, so without one TakeNoticeToTell is not called.
    if (card == nullptr || !PictureSaveStatus::TakeNoticeToTell()) return;
    if (Message) Message->SetText(LocalizedOr("OnPictureNotSaved", MessageText));
    card->blocksRaycasts = false;
    // Zero alpha comes before switching the object on, so the card fades in from nothing.
    card->alpha = 0;
    card->GetSceneObject().SetActive(true);
    ColoringSeams::CallTriggerAudio(VoiceTag);
    engine::Ref<engine::CanvasGroup> cardRef(card);
    // With the default times the chain lasts 0.3 + 4 + 0.3 = 4.6 seconds.
    engine::tween::NewSequence()
        .Append(engine::tween::Fade(*card, 1, FadeSeconds))
        .AppendInterval(ShowSeconds)
        .Append(engine::tween::Fade(*card, 0, FadeSeconds))
        .AppendCallback([cardRef] {
            if (cardRef) cardRef->GetSceneObject().SetActive(false);
        });
}

}  // namespace wobblo
