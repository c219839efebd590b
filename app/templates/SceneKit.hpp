#pragma once

#include <memory>
#include <string>

#include "app/localization/BuiltInTexts.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"
#include "engine/ui/Text.hpp"

namespace engine {
class Button;
class Image;
class RectTransform;
class Sprite;
}  // namespace engine

namespace wobblo::scenes {

// The colours of the app: bright and friendly on a warm cream paper, with a dark plum ink that
// young eyes read easily.
struct Palette {
    static constexpr engine::Color Sky = engine::Color::FromHex(0x4FC3F7);
    static constexpr engine::Color DeepSky = engine::Color::FromHex(0x2A8FD6);
    static constexpr engine::Color Ocean = engine::Color::FromHex(0x2459A8);
    static constexpr engine::Color Sun = engine::Color::FromHex(0xFFD54F);
    static constexpr engine::Color Orange = engine::Color::FromHex(0xFFA94D);
    static constexpr engine::Color Coral = engine::Color::FromHex(0xFF7A6B);
    static constexpr engine::Color Grass = engine::Color::FromHex(0x6CCB5F);
    static constexpr engine::Color Grape = engine::Color::FromHex(0x9C6ADE);
    static constexpr engine::Color Cream = engine::Color::FromHex(0xFFF8E7);
    static constexpr engine::Color Ink = engine::Color::FromHex(0x3A2E4D);
    static constexpr engine::Color White = engine::Color::White();
    static constexpr engine::Color Dim = engine::Color(0.13f, 0.09f, 0.2f, 0.55f);
};

// Sizes on the 1920 by 1080 reference canvas.
struct Metrics {
    static constexpr float ButtonRadius = 56;
    static constexpr float BoxRadius = 48;
    static constexpr int BodyText = 56;
    static constexpr int ButtonText = 60;
    static constexpr int TitleText = 96;
};

// A root canvas drawn at `sortingOrder`, scaled from the reference resolution to the screen.
engine::SceneObject* MakeCanvas(engine::SceneObject& object, int sortingOrder);

// A UI object under `parent`, placed by anchors, position and size (pivot in the middle).
engine::SceneObject* AddUiObject(engine::SceneObject* parent, const std::string& name);
engine::RectTransform* Place(engine::SceneObject* object, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                             engine::Vector2 position, engine::Vector2 size, engine::Vector2 pivot = {0.5f, 0.5f});
engine::RectTransform* Stretch(engine::SceneObject* object, float inset = 0);
engine::RectTransform* Centre(engine::SceneObject* object, engine::Vector2 position, engine::Vector2 size);

// A rounded box of this colour (radius 0 gives a plain rectangle).
engine::Image* AddBox(engine::SceneObject* parent, const std::string& name, engine::Color color, float radius);
// A soft shadow under a box of the same placement.
engine::Image* AddShadow(engine::SceneObject* parent, const std::string& name, float radius, float softness);
// A disc of this colour.
engine::Image* AddDisc(engine::SceneObject* parent, const std::string& name, engine::Color color, float diameter);
// A text widget. A text written Tagged("Tag") ("Tag:English", one of the app's own tags) follows
// the current language through a LocalizedText.
engine::Text* AddLabel(engine::SceneObject* parent, const std::string& name, const std::string& text, int size,
                       engine::Color color, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// One of the app's icons (assets/icons/NAME.png, or the folder of the setting "asset_dir"), loaded
// once; nullptr, with a warning, when it cannot be read.
std::shared_ptr<engine::Sprite> Icon(const std::string& name);
// An image of that icon in this colour (white keeps the icon's own colours).
engine::Image* AddIcon(engine::SceneObject* parent, const std::string& name, const std::string& icon,
                       engine::Color color, float size);

// A big rounded button with a label; the caller places it and wires its onClick.
engine::Button* AddButton(engine::SceneObject* parent, const std::string& name, const std::string& label,
                          engine::Color color, engine::Vector2 size);
// The round coral back button in a panel's top-left corner.
engine::Button* AddBackButton(engine::SceneObject* panel);

}  // namespace wobblo::scenes
