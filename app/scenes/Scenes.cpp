#include "app/scenes/Scenes.hpp"

namespace wobblo::scenes {

void RegisterScenes() {
    RegisterWidgetGalleryScene();
    RegisterOverlayExamplesScene();
}

}  // namespace wobblo::scenes
