#pragma once

namespace engine {

// Brings the UI's frame work up on the running engine, once per engine: input at the start of
// the frame, then pointer and selection events; the layout pass late in the frame. Canvases,
// the event system and the UI components call it, so a screen never has to.
class UISystem {
public:
    static void Install();
};

}  // namespace engine
