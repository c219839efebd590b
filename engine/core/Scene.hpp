#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

enum class LoadSceneMode { Single, Additive };

// A loaded scene: a name and the root objects it owns.
class Scene {
public:
    explicit Scene(std::string name, int handle) : _name(std::move(name)), _handle(handle) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return _name; }
    int GetHandle() const { return _handle; }
    // True while the scene's builder runs: its objects wait with their lifecycle until it ends.
    bool IsBuilding() const { return _building; }
    std::vector<SceneObject*> GetRootObjects() const;
    std::size_t GetRootCount() const { return _roots.size(); }

private:
    friend class Engine;
    friend class SceneObject;

    std::string _name;
    int _handle;
    bool _building = false;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

}  // namespace engine
