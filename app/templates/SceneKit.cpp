/*
 * Supplies the building blocks from which screens are put together in code. AddUiObject creates an
 * object with a RectTransform, Place writes its layout, and the other Add functions put images,
 * text or a button on top of these two. Boxes, shadows and labels are left for the caller to
 * place, while discs, icons and buttons start centred at their given size and can be moved
 * afterwards. Labels in the "Tag:English" form also get the component that translates them.
 */
#include "app/templates/SceneKit.hpp"

#include "app/core/InstallLayout.hpp"
#include "app/localization/BuiltInTexts.hpp"
#include "app/localization/LocalizedText.hpp"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/core/Log.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "engine/graphics/Shapes.hpp"
#include "engine/graphics/Sprite.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace wobblo::scenes {

using engine::SceneObject;
using engine::Vector2;

// Adds the canvas and scaler to an existing object and returns that same object, so calls can be
// chained. The match value of 0.5 gives width and height equal weight in the scaling.
SceneObject* MakeCanvas(SceneObject& object, int sortingOrder) {
    auto* canvas = object.AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = object.AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
    return &object;
}

// The RectTransform is added here because Place uses it without a null check; objects made another
// way need one before they are placed.
SceneObject* AddUiObject(SceneObject* parent, const std::string& name) {
    SceneObject* object = SceneObject::Create(name, parent);
    object->AddComponent<engine::RectTransform>();
    return object;
}

// Where the two anchors meet, `size` is the object's own size; where they are apart, it is added
// to the span between them, so negative values shrink the object. Positive y points up, so a child
// hung from the top takes a negative y.
engine::RectTransform* Place(SceneObject* object, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size,
                             Vector2 pivot) {
    auto* rect = object->GetComponent<engine::RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

engine::RectTransform* Stretch(SceneObject* object, float inset) {
    // The inset counts on both sides: an inset of 8 in a 380 by 100 button leaves 364 by 84.
    return Place(object, {0, 0}, {1, 1}, {0, 0}, {-2 * inset, -2 * inset});
}

engine::RectTransform* Centre(SceneObject* object, Vector2 position, Vector2 size) {
    return Place(object, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

engine::Image* AddBox(SceneObject* parent, const std::string& name, engine::Color color, float radius) {
    SceneObject* object = AddUiObject(parent, name);
    auto* image = object->AddComponent<engine::Image>();
    image->color = color;
    if (radius > 0) {
        image->sprite = engine::Shapes::RoundedRect(radius);
        // Slicing keeps the corners at their radius when the box is stretched to another size.
        image->type = engine::Image::Type::Sliced;
    }
    return image;
}

engine::Image* AddShadow(SceneObject* parent, const std::string& name, float radius, float softness) {
    SceneObject* object = AddUiObject(parent, name);
    auto* image = object->AddComponent<engine::Image>();
    image->sprite = engine::Shapes::Shadow(radius, softness);
    image->type = engine::Image::Type::Sliced;
    image->color = engine::Color(0, 0, 0, 0.3f);
    // The shadow takes no taps, so it cannot block what lies beneath its soft edge.
    image->raycastTarget = false;
    return image;
}

engine::Image* AddDisc(SceneObject* parent, const std::string& name, engine::Color color, float diameter) {
    SceneObject* object = AddUiObject(parent, name);
    auto* image = object->AddComponent<engine::Image>();
    image->sprite = engine::Shapes::Circle(diameter);
    image->color = color;
    Centre(object, {0, 0}, {diameter, diameter});
    return image;
}

// Sprites are shared by name, and a failed load is remembered as nullptr, so its warning is logged
// once.
std::shared_ptr<engine::Sprite> Icon(const std::string& name) {
    static std::map<std::string, std::shared_ptr<engine::Sprite>> loaded;
    if (auto found = loaded.find(name); found != loaded.end()) return found->second;
    const std::filesystem::path folder = InstallLayout::Asset("icons");
    std::shared_ptr<engine::Sprite> sprite;
    if (auto texture = engine::ImageCodec::LoadFile(folder / (name + ".png"))) {
        // The size must be read before the texture is moved into the sprite on the next line.
        const engine::Rect rect{0, 0, static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight())};
        sprite = std::make_shared<engine::Sprite>(std::move(texture), rect, Vector2{0.5f, 0.5f}, name);
    } else {
        engine::Log::Warning("The icon '" + name + "' could not be read from " + folder.string());
    }
    return loaded[name] = sprite;
}

engine::Image* AddIcon(SceneObject* parent, const std::string& name, const std::string& icon, engine::Color color,
                       float size) {
    SceneObject* object = AddUiObject(parent, name);
    auto* image = object->AddComponent<engine::Image>();
    // The sprite may be null when the file cannot be read; the image is still created and
    // returned, so callers can use the result directly.
    image->sprite = Icon(icon);
    image->color = color;
    // Artwork that is not square keeps its proportions inside the square of `size`.
    image->preserveAspect = true;
    image->raycastTarget = false;
    Centre(object, {0, 0}, {size, size});
    return image;
}

engine::Text* AddLabel(SceneObject* parent, const std::string& name, const std::string& text, int size,
                       engine::Color color, engine::TextAnchor alignment) {
    SceneObject* object = AddUiObject(parent, name);
    auto* label = object->AddComponent<engine::Text>();
    label->SetText(text);
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    label->raycastTarget = false;
    // Boxes are made for English; another language may need more room, and gets it by a
    // smaller size rather than a cut end.
    label->bestFit = true;
    // Three fifths in whole numbers, but at least 16: size 84 may shrink to 50, size 30 to 18, and
    // size 20 would give 12 and so stops at 16.
    label->minFontSize = std::max(16, size * 3 / 5);
    // Only a known tag before the first colon makes the label follow the language; other text with
    // a colon stays as written. The npos test matters because substr would otherwise look up the
    // whole text as a tag.
    const std::size_t colon = text.find(':');
    if (colon != std::string::npos && BuiltInEnglish(std::string_view(text).substr(0, colon)))
        object->AddComponent<LocalizedText>();
    return label;
}

// The face is both the tinted graphic and the tap target, since the label on it ignores taps. An
// empty label creates no text child, which leaves the face free for an icon.
engine::Button* AddButton(SceneObject* parent, const std::string& name, const std::string& label, engine::Color color,
                          Vector2 size) {
    engine::Image* face = AddBox(parent, name, color, Metrics::ButtonRadius);
    Centre(&face->GetSceneObject(), {0, 0}, size);
    auto* button = face->GetSceneObject().AddComponent<engine::Button>();
    button->targetGraphic = face;
    if (!label.empty()) {
        engine::Text* text = AddLabel(&face->GetSceneObject(), "Label", label, Metrics::ButtonText, Palette::White);
        text->bold = true;
        Stretch(&text->GetSceneObject(), 8);
    }
    return button;
}

engine::Button* AddBackButton(SceneObject* panel) {
    engine::Button* back = AddButton(panel, "Back", "", Palette::Coral, {120, 120});
    // Replaces the centred placement from AddButton: the button's top-left corner sits 60 right of
    // and 10 below the panel's. No click handler is attached here, so the caller must connect it.
    Place(&back->GetSceneObject(), {0, 1}, {0, 1}, {60, -10}, {120, 120}, {0, 1});
    // The arrow points back along the reading direction, so it turns round in Arabic.
    AddIcon(&back->GetSceneObject(), "Icon", "back", Palette::White, 80)->turnsWithLayout = true;
    return back;
}

}  // namespace wobblo::scenes
