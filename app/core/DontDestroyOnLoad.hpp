#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/SceneManager.hpp"

namespace wobblo {

// Keeps its scene object, and everything below it, when scenes change.
class DontDestroyOnLoad : public engine::Component {
protected:
    void OnCreate() override { engine::KeepAcrossScenes(&GetSceneObject()); }
};

}  // namespace wobblo
