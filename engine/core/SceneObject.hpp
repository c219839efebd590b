#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class Scene;

// A node of the scene: a name, an active flag, a place in the hierarchy and a list of components.
// Parents own their children and their components; scenes own root objects.
class SceneObject final : public Object {
public:
    // Creates an object in the active scene (under `parent` when given).
    static SceneObject* Create(std::string name = "SceneObject", SceneObject* parent = nullptr);
    ~SceneObject() override;

    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int GetLayer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool IsActiveSelf() const { return _activeSelf; }
    // Active when this object and every ancestor are active, and its scene is not still being built.
    bool IsActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    Scene* GetScene() const;
    SceneObject* GetParent() const { return _parent; }
    SceneObject* GetRoot();
    // Moves this object under `parent` (nullptr: to the root of its scene), as the last child.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    bool IsChildOf(const SceneObject* ancestor) const;

    std::size_t GetChildCount() const { return _children.size(); }
    SceneObject* GetChild(std::size_t index) const { return _children.at(index).get(); }
    std::vector<SceneObject*> GetChildren() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // The child with this exact name; a "/" separates levels ("Panel/Title"), each a direct child.
    SceneObject* Find(std::string_view path) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->IsDetached()) return typed;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : _components)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->IsDetached()) found.push_back(typed);
        return found;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !IsActiveInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : _children)
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o != nullptr; o = o->_parent)
            if (T* found = o->GetComponent<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    friend class Template;

    explicit SceneObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    std::unique_ptr<SceneObject> Detach();
    void AdoptChild(std::unique_ptr<SceneObject> child, int index);
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !IsActiveInHierarchy()) return;
        for (T* c : GetComponents<T>()) found.push_back(c);
        for (const auto& child : _children) child->CollectInChildren(found, includeInactive);
    }

    std::string _name;
    int _layer = 0;
    bool _activeSelf = true;
    bool _dying = false;  // being destroyed: counts as inactive for the last lifecycle steps
    bool _held = false;   // a template copy under construction: inactive until it is complete
    Transform _transform;
    SceneObject* _parent = nullptr;
    Scene* _scene = nullptr;  // set on roots; children ask their root
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

// Asks for the object to be destroyed at the end of the frame. A scene object takes its children
// and components along. Asking twice, or for an absent object, does nothing.
void Destroy(Object* object);
// Destroys at once, running the disable and destroy steps inside this call.
void DestroyImmediate(Object* object);

template <class T>
T* Component::GetComponent() const {
    return _owner->GetComponent<T>();
}

}  // namespace engine
