/*
 * Registers everything the program is made of, the templates before the scenes, and then connects
 * the subsystems. The start scenes get a function that puts TheAllMotherOfInit on a scene's root
 * object and hands back the callback that begins the start-up.
 */
#include "app/Registration.hpp"

#include "app/Connections.hpp"
#include "app/TheAllMotherOfInit.hpp"
#include "app/scenes/Scenes.hpp"
#include "app/templates/Templates.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace wobblo {

void RegisterTemplates() {
    scenes::RegisterPopUpBoxTemplate();
    scenes::RegisterToastTemplate();
    scenes::RegisterFinishTemplate();
    scenes::RegisterParticleManagerTemplate();
    scenes::RegisterLoaderTemplates();
    scenes::RegisterCatalogueTemplates();
    scenes::RegisterLocalizationTemplates();
    scenes::RegisterParentTemplates();
}

void RegisterScenes() {
    scenes::RegisterStartScenes([](engine::SceneObject& root) -> std::function<void()> {
        // The returned callback outlives this call, so it holds a Ref, not a raw pointer: if the
        // component is destroyed before it runs, the check fails and nothing starts.
        engine::Ref<TheAllMotherOfInit> start(root.AddComponent<TheAllMotherOfInit>());
        return [start] {
            if (start) start->Initialize();
        };
    });
    scenes::RegisterWidgetGalleryScene();
    scenes::RegisterOverlayExamplesScene();
    scenes::RegisterKitExampleScene();
    scenes::RegisterBindingExamplesScene();
    scenes::RegisterColoringScene();
    scenes::RegisterMyPicturesScene();
    scenes::RegisterAudioExamplesScene();
    scenes::RegisterAdExamplesScene();
    scenes::RegisterParentExamplesScenes();
    scenes::RegisterFinishExamplesScene();
}

void RegisterAll() {
    RegisterTemplates();
    RegisterScenes();
    ConnectSubsystems();
}

}  // namespace wobblo
