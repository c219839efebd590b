#pragma once

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// The screen the program draws on: size in pixels, density in dots per inch and orientation. The
// window (or the offscreen surface) reports changes; until then a landscape full-HD desktop screen.
class Screen {
public:
    static int Width();
    static int Height();
    // 0 when the system does not know.
    static float Dpi();
    static ScreenOrientation Orientation();

    static void Set(int width, int height, float dpi);
    static void SetOrientation(ScreenOrientation orientation);
};

}  // namespace engine
