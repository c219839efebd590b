#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "engine/graphics/Sprite.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"

namespace engine {
class ParticleSystem;
class Button;
class Image;
class Toggle;
class ToggleGroup;
}  // namespace engine

namespace kit {
class LineConfig;
}

namespace wobblo::scenes {

// The colours a child paints with: bright, far apart from each other, with a few earthy and
// grey ones for hair, trees and wheels.
const std::vector<engine::Color>& PaintColors();
// Glowing colours for the dark neon pages.
const std::vector<engine::Color>& NeonColors();
// The tag of a swatch colour's spoken name ("ColourSkyBlue"); empty for a colour of neither list.
std::string ColorNameTag(engine::Color color);

// A picture of the colouring screen's art (assets/KIND/NAME.png); nullptr with a warning when
// it cannot be read.
std::shared_ptr<engine::Sprite> ToolArt(const std::string& kind, const std::string& name);

// A chunky button with a glyph over a short label, for small fingers: `size` on the reference
// screen, the glyph from assets/glyphs.
engine::Button* AddIconButton(engine::SceneObject* parent, const std::string& name, const std::string& label,
                              const std::string& icon, engine::Color color, engine::Vector2 size);

// A toggle that looks like the icon button and shows a sun-yellow rim while on. With `byTap`
// the toggle does not switch itself: a button on it reports the tap and code decides (the modes).
struct IconToggle {
    engine::Toggle* toggle = nullptr;
    engine::Button* tap = nullptr;
    engine::Image* face = nullptr;
    engine::ParticleSystem* glow = nullptr;
};
IconToggle AddIconToggle(engine::SceneObject* parent, const std::string& name, const std::string& label,
                         const std::string& icon, engine::Color color, engine::Vector2 size, bool byTap);

// An option list: a scroll view whose viewport's content holds a toggle group in a grid.
struct OptionList {
    engine::SceneObject* panel = nullptr;
    engine::SceneObject* content = nullptr;
    engine::ToggleGroup* group = nullptr;
};
OptionList AddOptionList(engine::SceneObject* parent, const std::string& name, const std::string& title,
                         engine::Vector2 cell, int columns);

// The card that tells the child a painting could not be saved: the save glyph on a coral disc
// and a line, low over the page, taking no touches. Switched off until a save fails.
void AddSaveFailureNotice(engine::SceneObject* root);

// Colour swatches into an option list; swatch `chosen` starts switched on.
void AddSwatches(OptionList& list, const std::vector<engine::Color>& colors, kit::LineConfig* line, int chosen);

}  // namespace wobblo::scenes
