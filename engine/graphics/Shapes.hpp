#pragma once

#include <memory>

#include "engine/graphics/Sprite.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

// Friendly shapes drawn in code, so that scene data gets rounded buttons, badges and dialog boxes
// without image files. Sizes are canvas units; the pictures hold kPixelsPerUnit pixels a unit so
// that edges stay smooth on screens larger than the reference. Equal requests share one sprite.
//
// The fill defaults to white so that the image's colour tints it; an outline keeps its own colour
// (the tint multiplies it as well).
class Shapes {
public:
    static constexpr float kPixelsPerUnit = 2;

    // A 9-slice sprite: set the image to Sliced and any rectangle gets corners of this radius.
    static std::shared_ptr<Sprite> RoundedRect(float radius, float outlineWidth = 0, Color outline = Color::Black(),
                                               Color fill = Color::White());
    // A disc of this diameter, drawn Simple (stretching it gives an ellipse).
    static std::shared_ptr<Sprite> Circle(float diameter, float outlineWidth = 0, Color outline = Color::Black(),
                                          Color fill = Color::White());
    // A soft white shadow of a rounded box, a 9-slice sprite to tint (black at 30% alpha looks
    // right). Draw it behind the box, grown by `softness` on every side.
    static std::shared_ptr<Sprite> Shadow(float radius, float softness);

    // Forgets the shared sprites (sprites already handed out stay valid).
    static void ClearCache();
};

// Signed distance in pixels from `p` (relative to the centre) to a rounded rectangle of this half
// size and corner radius: negative inside.
float RoundedRectDistance(Vector2 p, Vector2 halfSize, float radius);

// Paints a rounded rectangle filling a width x height picture less `padding` pixels on each side,
// with coverage-based edges. All sizes in pixels.
std::shared_ptr<Texture> RasterizeRoundedRect(int width, int height, float radius, float outlineWidth, Color fill,
                                              Color outline, float padding = 1);
// The same shape blurred: alpha falls off over `softness` pixels around the edge.
std::shared_ptr<Texture> RasterizeSoftRoundedRect(int width, int height, float radius, float softness,
                                                  float padding);

}  // namespace engine
