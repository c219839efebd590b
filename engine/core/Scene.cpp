/*
 * Lists a scene's roots as raw pointers; the scene keeps ownership.
 */
#include "engine/core/Scene.hpp"

#include "engine/core/SceneObject.hpp"

namespace engine {

// Defined here because destroying the owned roots needs the complete SceneObject type.
Scene::~Scene() = default;

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> roots;
    roots.reserve(_roots.size());
    for (const auto& r : _roots) roots.push_back(r.get());
    return roots;
}

}  // namespace engine
