#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

class SceneObject;

// Scenes are registered by name with a builder that creates their objects. Loading happens at the
// start of the next frame: in single mode every loaded scene goes (objects kept across scenes
// stay), the builder runs, the new scene's objects get their creation and enable steps, then
// `SceneLoaded` is raised; Start follows before the first update.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void RegisterScene(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);

    // An unregistered name logs an error and gives an operation that has failed.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(std::string name, LoadSceneMode mode = LoadSceneMode::Single);

    static Scene& GetActiveScene();
    static Scene* GetSceneByName(std::string_view name);
    // Loaded scenes in load order, without the scene of objects kept across scene changes.
    static std::vector<Scene*> GetLoadedScenes();

    static Event<Scene&, LoadSceneMode>& SceneLoaded();
    static Event<Scene&>& SceneUnloaded();
};

// Keeps the object (with its root and everything below) when scenes change.
void KeepAcrossScenes(SceneObject* object);

}  // namespace engine
