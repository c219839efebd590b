#include "app/templates/SceneKit.hpp"

#include "engine/graphics/Shapes.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace wobblo::scenes {

using engine::SceneObject;
using engine::Vector2;

SceneObject* MakeCanvas(SceneObject& object, int sortingOrder) {
    auto* canvas = object.AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = object.AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
    return &object;
}

SceneObject* AddUiObject(SceneObject* parent, const std::string& name) {
    SceneObject* object = SceneObject::Create(name, parent);
    object->AddComponent<engine::RectTransform>();
    return object;
}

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

engine::Text* AddLabel(SceneObject* parent, const std::string& name, const std::string& text, int size,
                       engine::Color color, engine::TextAnchor alignment) {
    SceneObject* object = AddUiObject(parent, name);
    auto* label = object->AddComponent<engine::Text>();
    label->SetText(text);
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    label->raycastTarget = false;
    return label;
}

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

}  // namespace wobblo::scenes
