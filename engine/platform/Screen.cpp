/*
 * Holds the last reported screen size, density and orientation in one shared state, with desktop
 * defaults until something is reported. The setters only store: nobody is notified, so readers ask
 * again when they need current values.
 */
#include "engine/platform/Screen.hpp"

namespace engine {
namespace {
struct ScreenState {
    int width = 1920;
    int height = 1080;
    float dpi = 96;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
};
ScreenState& State() {
    static ScreenState state;
    return state;
}
}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
float Screen::Dpi() { return State().dpi; }
ScreenOrientation Screen::Orientation() { return State().orientation; }

// Leaves the orientation alone, even when the new size turns a wide screen into a tall one.
void Screen::Set(int width, int height, float dpi) {
    State().width = width;
    State().height = height;
    State().dpi = dpi;
}

void Screen::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }

}  // namespace engine
