#include "app/Registration.hpp"

#include "app/scenes/Scenes.hpp"
#include "app/templates/Templates.hpp"

namespace wobblo {

void RegisterTemplates() {
    scenes::RegisterPopUpBoxTemplate();
    scenes::RegisterToastTemplate();
    scenes::RegisterFinishTemplate();
    scenes::RegisterParticleManagerTemplate();
    scenes::RegisterLoaderTemplates();
    scenes::RegisterCatalogueTemplates();
}

void RegisterScenes() {
    scenes::RegisterStartScenes();
    scenes::RegisterWidgetGalleryScene();
    scenes::RegisterOverlayExamplesScene();
    scenes::RegisterKitExampleScene();
    scenes::RegisterColouringScene();
    scenes::RegisterFinishExamplesScene();
}

void RegisterAll() {
    RegisterTemplates();
    RegisterScenes();
}

}  // namespace wobblo
