#include "app/Registration.hpp"

#include "app/parent/ParentalLockSystem.hpp"
#include "app/scenes/Scenes.hpp"
#include "app/services/MyFCM.hpp"
#include "app/templates/Templates.hpp"

namespace wobblo {

void RegisterTemplates() {
    scenes::RegisterPopUpBoxTemplate();
    scenes::RegisterToastTemplate();
    scenes::RegisterLoaderTemplates();
    scenes::RegisterCatalogueTemplates();
    scenes::RegisterLocalizationTemplates();
    scenes::RegisterParentTemplates();
}

void RegisterScenes() {
    scenes::RegisterStartScenes();
    scenes::RegisterWidgetGalleryScene();
    scenes::RegisterOverlayExamplesScene();
    scenes::RegisterKitExampleScene();
    scenes::RegisterBindingExamplesScene();
    scenes::RegisterAudioExamplesScene();
    scenes::RegisterParentExamplesScenes();
}

void RegisterAll() {
    RegisterTemplates();
    RegisterScenes();
    // A push message's promotion link opens only after a grown-up has passed the gate.
    MyFCM::PassParentalGate = [](std::function<void()> passed) { ParentalLockSystem::PassGate(std::move(passed)); };
}

}  // namespace wobblo
