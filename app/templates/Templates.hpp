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
void RegisterLoaderTemplates();
// "Catalogue/ItemTile", "Catalogue/HybridTile" and "Catalogue/SubLevelPanel".
void RegisterCatalogueTemplates();
// "Panels/LocalizationUI", the language list, and its entry "Panels/LanguageEntry".
void RegisterLocalizationTemplates();

// A sideways scrolling row of catalogue tiles under `parent`; the caller places it.
UIScrollable* AddTileRow(engine::SceneObject* parent);

}  // namespace wobblo::scenes
