#pragma once

#include "engine/core/Engine.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class SceneObject;
}

namespace wobblo {

// The class-wide state of a single-instance overlay: its instance, its holder and whether one has
// been set up in this run. A new engine is a new run, so the state starts over with it.
template <class T>
struct OverlayRegistry {
    engine::Ref<T> _instance;
    engine::Ref<engine::SceneObject> _container;
    bool isSpawnedAlready = false;

    static OverlayRegistry& Get() {
        static OverlayRegistry registry;
        return registry;
    }

private:
    OverlayRegistry() {
        engine::Engine::OnEngineReset([this] {
            _instance.Reset();
            _container.Reset();
            isSpawnedAlready = false;
        });
    }
};

// The counted requests of a loader: starts add one, stops take one away (never below zero).
// Returns whether the loader now has to show (StartRequest) or hide (StopRequest).
inline bool StartRequest(int& count, bool& isOn) {
    ++count;
    if (isOn) return false;
    isOn = true;
    return true;
}

inline bool StopRequest(int& count, bool& isOn, bool forceStop) {
    count = count > 0 ? count - 1 : 0;
    if (count > 0 && !forceStop) return false;
    isOn = false;
    return true;
}

}  // namespace wobblo
