#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/graphics/Sprite.hpp"

namespace wobblo {

// A component type named in scene data: finds the component of that type on an object, or adds
// one there. Empty until the scene names a type.
class ComponentType {
public:
    ComponentType() = default;

    template <class T>
    static ComponentType Of() {
        ComponentType type;
        type._getOrAdd = [](engine::SceneObject& object) -> engine::Component* {
            if (T* found = object.GetComponent<T>()) return found;
            return object.AddComponent<T>();
        };
        return type;
    }

    explicit operator bool() const { return static_cast<bool>(_getOrAdd); }
    // Nullptr for an empty type.
    engine::Component* GetOrAdd(engine::SceneObject& object) const { return _getOrAdd ? _getOrAdd(object) : nullptr; }

private:
    std::function<engine::Component*(engine::SceneObject&)> _getOrAdd;
};

// One kind of content a catalogue supports: the icon its tiles show and who handles taps on them.
struct ContentType {
    std::string Name = "icon name";
    std::shared_ptr<engine::Sprite> Icon{};
    // Items match by their Name instead of their ContentType.
    bool MatchWithName = false;
    // Expected to implement ICategoryClickable; a type that does not is skipped.
    ComponentType ActionOnClick{};
};

}  // namespace wobblo
