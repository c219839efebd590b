#pragma once

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Template.hpp"
#include "engine/graphics/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"

namespace wobblo {

enum class AnchorPresets {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottonCenter = 7,
    BottomRight = 8,
    BottomStretch = 9,
    VertStretchLeft = 10,
    VertStretchRight = 11,
    VertStretchCenter = 12,
    HorStretchTop = 13,
    HorStretchMiddle = 14,
    HorStretchBottom = 15,
    StretchAll = 16,
};

// Operations on scene objects and widgets that screens use everywhere.
class ComponentExtensions {
public:
    // `object` must be a scene object or a component; absent or destroyed objects are ignored,
    // any other kind of object is an error (std::invalid_argument).
    static void Activate(engine::Object* object) { SetActive(object, true); }
    static void Deactivate(engine::Object* object) { SetActive(object, false); }
    template <class T>
    static void Activate(const engine::Ref<T>& object) { Activate(object.Get()); }
    template <class T>
    static void Deactivate(const engine::Ref<T>& object) { Deactivate(object.Get()); }

    // Assigns only when the widget exists and shows something else; none becomes the empty text.
    static void SetText(engine::Text* text, std::string_view value);
    static void SetText(engine::Text* text, const char* value) {
        SetText(text, value == nullptr ? std::string_view{} : std::string_view{value});
    }
    template <class T>
    static void SetText(engine::Text* text, const std::optional<T>& value) {
        if (value) SetText(text, *value);
        else SetText(text, std::string_view{});
    }
    template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
    static void SetText(engine::Text* text, T value) {
        std::ostringstream out;
        out << value;
        SetText(text, std::string_view(out.str()));
    }

    static void SetImage(engine::Image* image, std::shared_ptr<engine::Sprite> imageToSet);
    // A picture of the whole texture, pivot in the middle, named like the texture.
    static std::shared_ptr<engine::Sprite> GetSprite(const std::shared_ptr<engine::Texture>& tex);

    static engine::SceneObject* AddChild(engine::SceneObject* parent, const engine::Template* templateObject,
                                         bool worldPositionStays = false, bool addAtStart = false);
    static void DestroyChildren(engine::SceneObject* Parent);
    static std::vector<engine::SceneObject*> GetFirstLevelChildren(const engine::SceneObject* obj);
    // Every descendant, depth first: each child followed by its own descendants.
    static std::vector<engine::SceneObject*> GetAllChildren(const engine::SceneObject* obj);
    // For each name in order, the first descendant with exactly that name; names without one add nothing.
    static std::vector<engine::SceneObject*> FindObjectsInChildren(const engine::SceneObject* obj,
                                                                   const std::vector<std::string>& childName);
    static std::vector<engine::SceneObject*> GetActiveChilds(const engine::SceneObject* trans);
    static engine::Toggle* GetActiveToggle(const engine::ToggleGroup* aGroup);
    // Keeps the ASCII letters, digits and "_".
    static std::string RemoveSpaceAndSymbol(std::string_view value);
    static void SetAnchor(engine::RectTransform* source, AnchorPresets allign, float offsetX = 0, float offsetY = 0);

private:
    static void SetActive(engine::Object* object, bool active);
};

}  // namespace wobblo
