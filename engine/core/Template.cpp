#include "engine/core/Template.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine {

SceneObject* Template::Instantiate(SceneObject* parent, bool worldPositionStays) const {
    if (!_builder) {
        Log::Error("Template '" + _name + "' has no builder");
        return nullptr;
    }
    // The copy is held back while it is built so that its lifecycle starts with every field in
    // place; the builder decides whether the root itself starts active.
    SceneObject* root = SceneObject::Create(_name, nullptr);
    root->_held = true;
    _builder(*root);
    if (parent != nullptr) root->SetParent(parent, worldPositionStays);
    root->_held = false;
    Engine::Current().RefreshActivity(*root);
    return root;
}

void Resources::Register(std::string path, Template value) {
    Engine::Current().resources.insert_or_assign(std::move(path), std::move(value));
}

const Template* Resources::Load(std::string_view path) {
    auto& resources = Engine::Current().resources;
    auto it = resources.find(path);
    return it == resources.end() ? nullptr : &it->second;
}

}  // namespace engine
