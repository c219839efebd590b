#include "app/catalogue/CategorySystemRetainer.hpp"

#include "app/core/Enumerations.hpp"
#include "app/core/EnumeratorExtensions.hpp"
#include "engine/core/Scene.hpp"

namespace wobblo {

// Canvases draw over the screen without a camera, so there is no world camera to hand to Canvas.
void CategorySystemRetainer::OnLevelLoaded(engine::Scene& scene) {
    GetSceneObject().SetActive(scene.GetName() == EnumeratorExtensions::GetDescription(EScenes::MainMenu));
}

}  // namespace wobblo
