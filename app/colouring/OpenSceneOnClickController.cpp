/*
 * Handles two taps: one clears the selected page and then loads the named scene, the other toggles
 * full screen.
 */
#include "app/colouring/OpenSceneOnClickController.hpp"

#include "engine/core/SceneManager.hpp"
#include "engine/platform/Window.hpp"
#include "kit/KitState.hpp"

namespace wobblo {

void OpenSceneOnClickController::OnPointerClick(engine::PointerEventData&) {
    kit::KitState::selectedPage.reset();
    engine::SceneManager::LoadScene(SceneName);
}

void FullScreenButtonController::OnPointerClick(engine::PointerEventData&) {
    engine::Window* window = engine::Window::Current();
    if (window == nullptr) return;
    // The size is read before the switch, which may change it, and applied again afterwards.
    const int width = window->Width();
    const int height = window->Height();
    window->SetFullscreen(!window->IsFullscreen());
    window->Resize(width, height);
}

}  // namespace wobblo
