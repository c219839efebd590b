#pragma once

#include "engine/core/SceneObject.hpp"
#include "engine/math/Vector.hpp"

namespace kit {
class CanvasController;
}

namespace wobblo {
class ReplayControls;
}

namespace wobblo::scenes {

// A picture's replay view over `area` (stretched over it, hidden until played) and the "watch"
// and "save video" buttons at `watchAt` and `exportAt` inside `parent`, with a progress bar
// between them. The controls start with nothing to replay, so the buttons start hidden.
ReplayControls* AddReplayControls(engine::SceneObject* parent, engine::SceneObject* area, engine::Vector2 watchAt,
                                  engine::Vector2 exportAt, engine::Vector2 buttonSize);

// The finish card's replay of what `canvas` shows, when its page keeps a log.
void ShowReplayOnFinish(kit::CanvasController& canvas);

}  // namespace wobblo::scenes
