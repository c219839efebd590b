#pragma once

#include <string>

#include "engine/math/Vector.hpp"

namespace engine {
class ParticleSystem;
class SceneObject;
}  // namespace engine

namespace wobblo {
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

// A sideways scrolling row of catalogue tiles under `parent`; the caller places it.
UIScrollable* AddTileRow(engine::SceneObject* parent);

}  // namespace wobblo::scenes
