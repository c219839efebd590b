#pragma once

namespace engine {
class SceneObject;
}

namespace wobblo {
class UIScrollable;
}

namespace wobblo::scenes {

// Registers every template object of the app with the running engine's resources.
void RegisterTemplates();

void RegisterPopUpBoxTemplate();
void RegisterToastTemplate();
void RegisterLoaderTemplates();
// "Catalogue/ItemTile", "Catalogue/HybridTile" and "Catalogue/SubLevelPanel".
void RegisterCatalogueTemplates();

// A sideways scrolling row of catalogue tiles under `parent`; the caller places it.
UIScrollable* AddTileRow(engine::SceneObject* parent);

}  // namespace wobblo::scenes
