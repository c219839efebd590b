#pragma once

namespace engine {
class SceneObject;
}

namespace wobblo {
class UIScrollable;
}

namespace wobblo::scenes {

// Each group of template objects registers itself by resource path; app/Registration.cpp lists them all.

void RegisterPopUpBoxTemplate();
void RegisterToastTemplate();
void RegisterFinishTemplate();
void RegisterLoaderTemplates();
// "Catalogue/ItemTile", "Catalogue/HybridTile" and "Catalogue/SubLevelPanel".
void RegisterCatalogueTemplates();

// A sideways scrolling row of catalogue tiles under `parent`; the caller places it.
UIScrollable* AddTileRow(engine::SceneObject* parent);

}  // namespace wobblo::scenes
