#pragma once

#include <functional>

#include "engine/core/SceneObject.hpp"
#include "engine/math/Vector.hpp"

namespace engine {
class CanvasGroup;
}

namespace kit {
class CanvasController;
}

namespace wobblo::scenes {

// The right end of the colouring screen's top bar: save to gallery (slot 1) and done (slot 0),
// with the white flash sheet over the whole screen. `place` puts a button into its slot.
// A white sheet over the whole screen, see-through and letting taps through until it flashes.
engine::CanvasGroup* AddFlashPanel(engine::SceneObject* root);

void AddSaveAndDoneButtons(engine::SceneObject* root, engine::SceneObject* bar, kit::CanvasController* canvas,
                           engine::Vector2 size, const std::function<void(engine::SceneObject*, int)>& place);

}  // namespace wobblo::scenes
