/*
 * Keeps the ownership tree of scene objects: an object is held by a unique_ptr in its parent's
 * child list or, for a root, in its scene's root list. Moves go through Detach, which takes the
 * pointer out of its list, followed by AdoptChild or a push onto a scene's roots. SetActive,
 * SetParent and Attach then tell the Engine, since they can change what is active. Destroy
 * requests are handed to the Engine too.
 */
#include "engine/core/SceneObject.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"

namespace engine {

SceneObject::SceneObject(std::string name) : _name(std::move(name)), _transform(*this) {}

SceneObject::~SceneObject() {
    // Children and components go first, while this object can still answer their questions.
    _children.clear();
    // Left to the language, members would go in reverse order of declaration, with the components
    // before the children.
    _components.clear();
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    Engine& engine = Engine::Current();
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name)));
    SceneObject* raw = object.get();
    if (parent != nullptr) {
        parent->AdoptChild(std::move(object), -1);
    } else {
        Scene& scene = engine.ActiveScene();
        raw->_scene = &scene;
        scene._roots.push_back(std::move(object));
    }
    return raw;
}

// Walks up to the root, so one inactive, dying or held ancestor switches off the whole subtree.
bool SceneObject::IsActiveInHierarchy() const {
    for (const SceneObject* o = this; o != nullptr; o = o->_parent) {
        if (!o->_activeSelf || o->_dying || o->_held) return false;
        // Only the root knows its scene; a root without one counts as not being built.
        if (o->_parent == nullptr) return o->_scene == nullptr || !o->_scene->IsBuilding();
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    Engine::Current().RefreshActivity(*this);
}

Scene* SceneObject::GetScene() const {
    const SceneObject* root = this;
    while (root->_parent != nullptr) root = root->_parent;
    return root->_scene;
}

SceneObject* SceneObject::GetRoot() {
    SceneObject* root = this;
    while (root->_parent != nullptr) root = root->_parent;
    return root;
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = _parent; o != nullptr; o = o->_parent)
        if (o == ancestor) return true;
    return false;
}

// Needs the object to be in its parent's or scene's list. It comes back with neither, and the
// caller must place it again or it is destroyed with the returned pointer.
std::unique_ptr<SceneObject> SceneObject::Detach() {
    std::vector<std::unique_ptr<SceneObject>>& siblings = _parent ? _parent->_children : _scene->_roots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& o) { return o.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    _parent = nullptr;
    _scene = nullptr;
    return self;
}

void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child, int index) {
    child->_parent = this;
    child->_scene = nullptr;
    // With three children, an index of -1 or 5 becomes 3, which appends.
    if (index < 0 || index > static_cast<int>(_children.size())) index = static_cast<int>(_children.size());
    _children.insert(_children.begin() + index, std::move(child));
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == _parent && (parent != nullptr || _scene != nullptr)) {
        SetAsLastSibling();
        return;
    }
    // Moving under itself or a descendant would make a cycle with no root, so the call does
    // nothing.
    if (parent == this || (parent != nullptr && parent->IsChildOf(this))) return;

    // World values and scene are read first, because Detach cuts the links they depend on.
    const Vector3 worldPosition = _transform.GetPosition();
    const float worldRotation = _transform.GetRotationZ();
    const Vector3 worldScale = _transform.GetLossyScale();
    Scene* scene = GetScene();

    std::unique_ptr<SceneObject> self = Detach();
    if (parent != nullptr) {
        parent->AdoptChild(std::move(self), -1);
    } else {
        _scene = scene ? scene : &Engine::Current().ActiveScene();
        _scene->_roots.push_back(std::move(self));
    }
    if (worldPositionStays) _transform.KeepWorldUnder(parent, worldPosition, worldRotation, worldScale);
    Engine::Current().RefreshActivity(*this);
}

std::vector<SceneObject*> SceneObject::GetChildren() const {
    std::vector<SceneObject*> children;
    children.reserve(_children.size());
    for (const auto& c : _children) children.push_back(c.get());
    return children;
}

int SceneObject::GetSiblingIndex() const {
    const auto& siblings = _parent ? _parent->_children : _scene->_roots;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& siblings = _parent ? _parent->_children : _scene->_roots;
    int current = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (current == index) return;
    std::unique_ptr<SceneObject> self = std::move(siblings[current]);
    siblings.erase(siblings.begin() + current);
    // The index counts after removal: moving A from 0 to 2 in A, B, C, D leaves B, C, D and then
    // gives B, C, A, D.
    siblings.insert(siblings.begin() + index, std::move(self));
}

void SceneObject::SetAsLastSibling() {
    const auto& siblings = _parent ? _parent->_children : _scene->_roots;
    SetSiblingIndex(static_cast<int>(siblings.size()) - 1);
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (current != nullptr && !path.empty()) {
        std::string_view name = path.substr(0, path.find('/'));
        // "Panel/Title" gives "Panel" and leaves "Title"; the last name leaves an empty path,
        // which ends the loop.
        path = name.size() < path.size() ? path.substr(name.size() + 1) : std::string_view{};
        const SceneObject* next = nullptr;
        for (const auto& child : current->_children) {
            if (child->_name == name) {
                next = child.get();
                break;
            }
        }
        current = next;
    }
    // An empty path never leaves this object and gives null, as does a missing level.
    return const_cast<SceneObject*>(current == this ? nullptr : current);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    added._owner = this;
    _components.push_back(std::move(component));
    // Owner and list entry are set before this, so GetComponent already works in code the engine
    // runs from here.
    Engine& engine = Engine::Current();
    engine.RegisterComponent(added);
    engine.RefreshComponent(added);
}

void Destroy(Object* object) {
    if (object != nullptr) Engine::Current().RequestDestroy(*object);
}

void DestroyImmediate(Object* object) {
    if (object != nullptr) Engine::Current().DestroyNow(*object);
}

}  // namespace engine
