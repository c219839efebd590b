/*
 * Forwards scene registration, loading, lookup and events to the current Engine, which holds the
 * state, so nothing is stored here.
 */
#include "engine/core/SceneManager.hpp"

#include "engine/core/Engine.hpp"

namespace engine {

void SceneManager::RegisterScene(std::string name, Builder builder) {
    Engine::Current().RegisterScene(std::move(name), std::move(builder));
}

bool SceneManager::IsRegistered(std::string_view name) { return Engine::Current().IsSceneRegistered(name); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string name, LoadSceneMode mode) {
    return Engine::Current().QueueSceneLoad(std::move(name), mode);
}

// Drops the operation that LoadSceneAsync would return, so the caller gets no handle to follow the
// load.
void SceneManager::LoadScene(std::string name, LoadSceneMode mode) {
    Engine::Current().QueueSceneLoad(std::move(name), mode);
}

Scene& SceneManager::GetActiveScene() { return Engine::Current().ActiveScene(); }

Scene* SceneManager::GetSceneByName(std::string_view name) { return Engine::Current().FindScene(name); }

std::vector<Scene*> SceneManager::GetLoadedScenes() { return Engine::Current().LoadedScenes(); }

Event<Scene&, LoadSceneMode>& SceneManager::SceneLoaded() { return Engine::Current().sceneLoaded; }

Event<Scene&>& SceneManager::SceneUnloaded() { return Engine::Current().sceneUnloaded; }

void KeepAcrossScenes(SceneObject* object) {
    if (object == nullptr) return;
    // Only roots sit directly in a scene, so the whole tree above and below the object moves with
    // it.
    SceneObject* root = object->GetRoot();
    Scene& persistent = Engine::Current().PersistentScene();
    // An object that is already kept needs no second move.
    if (root->GetScene() == &persistent) return;
    Engine::Current().MoveRootToScene(*root, persistent);
}

}  // namespace engine
