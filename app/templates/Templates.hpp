#pragma once

#include <string>

#include "engine/math/Vector.hpp"

namespace engine {
class ParticleSystem;
class SceneObject;
}  // namespace engine

namespace wobblo {
class SettingsUI;
class UIPanel;
class UIScrollable;
}

namespace wobblo::scenes {

// Each group of template objects registers itself by resource path; app/Registration.cpp lists them all.

void RegisterPopUpBoxTemplate();
void RegisterToastTemplate();
void RegisterFinishTemplate();
void RegisterParticleManagerTemplate();
// Little stars rising from a box of `size` around the middle of `parent`, while played.
engine::ParticleSystem* AddToolSparkle(engine::SceneObject* parent, const std::string& name, engine::Vector2 size);
void RegisterLoaderTemplates();
// "Catalogue/ItemTile", "Catalogue/HybridTile" and "Catalogue/SubLevelPanel".
void RegisterCatalogueTemplates();
// "Panels/LocalizationUI", the language list, and its entry "Panels/LanguageEntry".
void RegisterLocalizationTemplates();
// "ParentalLock/ParentalLock" (the gate), "Settings/SettingsUI" and "Feedback/Feedback".
void RegisterParentTemplates();

// The settings screen, hidden, on the main menu's canvas; its settings button opens it through the gate.
SettingsUI* AddSettingsScreen(engine::SceneObject* canvas);

// The band of our other apps on the settings screen at `topLeft` (from the screen's top-left
// corner), with the catalogue that fills it.
UIPanel* AddMoreApps(engine::SceneObject* screen, engine::Vector2 topLeft, engine::Vector2 size);

// A sideways scrolling row of catalogue tiles under `parent`; the caller places it.
UIScrollable* AddTileRow(engine::SceneObject* parent);
// The hidden note of a shelf (a sub-level or the search results) that says why it is empty.
void AddEmptyShelfNote(engine::SceneObject* shelf);

}  // namespace wobblo::scenes
