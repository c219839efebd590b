/*
 * Drives both the undo and the redo button with one set of wiring. The base class polls Possible
 * each frame to enable the button and sends clicks to Perform; the redo class overrides just these
 * two.
 */
#include "app/colouring/UndoActiveButtonController.hpp"

#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"
#include "kit/CanvasController.hpp"

namespace wobblo {

void UndoActiveButtonController::OnCreate() {
    if (!button) button = GetSceneObject().GetComponent<engine::Button>();
    if (!button) return;
    engine::Ref<UndoActiveButtonController> self(this);
    button->onClick.AddListener(
        [self] {
            // Possible is not asked again here; the guard is the interactable flag that Update
            // sets.
            if (self && self->Canvas) self->Perform(*self->Canvas);
        },
        this);
}

// Checked here rather than in OnCreate, which leaves time to set Canvas after the component is
// created.
void UndoActiveButtonController::Start() {
    if (!Canvas) engine::Log::Error("you have to provide link to the Canvas for this component");
}

void UndoActiveButtonController::Update() {
    // Without a canvas the button stays disabled, and a canvas assigned later is picked up in the
    // next frame.
    if (button) button->interactable = Canvas && Possible(*Canvas);
}

bool UndoActiveButtonController::Possible(const kit::CanvasController& canvas) const { return canvas.CanUndo(); }
void UndoActiveButtonController::Perform(kit::CanvasController& canvas) { canvas.Undo(); }

bool RedoActiveButtonController::Possible(const kit::CanvasController& canvas) const { return canvas.CanRedo(); }
void RedoActiveButtonController::Perform(kit::CanvasController& canvas) { canvas.Redo(); }

}  // namespace wobblo
