/*
 * Adds the save and done buttons to the bar and wires them to the painting canvas. Saving is left
 * to a SaveToGallery component on the button itself, which is handed the canvas, its SaveCamera
 * and the flash sheet. Done passes the painting and its outline to FinishUI, then the stars and
 * the way home, and adds the replay last. The click handlers run long after the builder has
 * returned, so they keep Refs and test them first.
 */
#include "app/scenes/FinishButtons.hpp"

#include "app/colouring/FinishUI.hpp"
#include "app/colouring/ParticleManager.hpp"
#include "app/colouring/SaveCamera.hpp"
#include "app/colouring/SaveToGallery.hpp"
#include "app/colouring/WobbloColoringController.hpp"
#include "app/scenes/ColoringWidgets.hpp"
#include "app/scenes/ReplayButtons.hpp"
#include "app/templates/SceneKit.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "kit/CanvasController.hpp"
#include "kit/KitState.hpp"

namespace wobblo::scenes {

engine::CanvasGroup* AddFlashPanel(engine::SceneObject* root) {
    // Above every control of the screen, below the messages.
    engine::SceneObject* flashObject = AddUiObject(root, "FlashPanel");
    Stretch(flashObject);
    MakeCanvas(*flashObject, 900);
    Stretch(&AddBox(flashObject, "Sheet", Palette::White, 0)->GetSceneObject());
    auto* flash = flashObject->AddComponent<engine::CanvasGroup>();
    // Alpha hides the sheet, while the raycast flag lets taps through: a full-screen sheet that
    // took them would cut off the controls beneath it.
    flash->alpha = 0;
    flash->blocksRaycasts = false;
    return flash;
}

void AddSaveAndDoneButtons(engine::SceneObject* root, engine::SceneObject* bar, kit::CanvasController* canvas,
                           engine::Vector2 size, const std::function<void(engine::SceneObject*, int)>& place) {
    engine::CanvasGroup* flash = AddFlashPanel(root);

    engine::Button* save = AddIconButton(bar, "SaveToGalleryButton", Tagged("ButtonSave"), "save", Palette::Sky, size);
    place(&save->GetSceneObject(), 1);
    auto* gallery = save->GetSceneObject().AddComponent<SaveToGallery>();
    gallery->Canvas = canvas;
    // Looked up once, here, so the SaveCamera has to sit on the canvas's object before this
    // function is called.
    gallery->Camera = canvas->GetSceneObject().GetComponent<SaveCamera>();
    gallery->FlashPanel = flash;
    engine::Ref<SaveToGallery> galleryRef(gallery);
    save->onClick.AddListener([galleryRef] {
        if (galleryRef) galleryRef->OnClickSave();
    });
    // Neon and selfie pictures are not kept, so there is nothing to put into the gallery.
    save->GetSceneObject().SetActive(!kit::KitState::neonMode && !kit::KitState::selfieMode);

    // Sparkles where a finger goes down and follows it.
    ParticleManager::Instance();

    engine::Button* done = AddIconButton(bar, "DoneButton", Tagged("ButtonDone"), "done", Palette::Grass, size);
    place(&done->GetSceneObject(), 0);
    engine::Ref<kit::CanvasController> canvasRef(canvas);
    done->onClick.AddListener([canvasRef] {
        if (!canvasRef) return;
        // A stroke may still be under another finger. It is closed before the textures and the
        // star count are read from the canvas.
        canvasRef->EndStroke();
        FinishUI* finish = FinishUI::Instance();
        if (finish == nullptr) return;
        finish->SetPicture(canvasRef->PaintTexture(), canvasRef->OutlineTexture());
        finish->ShowFinishStars(
            [] {
                if (WobbloColoringController::HasInstance()) WobbloColoringController::Instance().OnClickHomeButton();
            },
            FinishUI::StarsFor(*canvasRef));
        ShowReplayOnFinish(*canvasRef);
    });
}

}  // namespace wobblo::scenes
