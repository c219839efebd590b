/*
 * Registers the start, widget gallery, overlay and kit example scenes in one call.
 */
#include "app/scenes/Scenes.hpp"

namespace wobblo::scenes {

void RegisterScenes() {
    RegisterStartScenes();
    RegisterWidgetGalleryScene();
    RegisterOverlayExamplesScene();
    RegisterKitExampleScene();
}

}  // namespace wobblo::scenes
