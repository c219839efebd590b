#pragma once

#include <string>

#include "app/core/DontDestroyOnLoad.hpp"
#include "app/core/TypeName.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Template.hpp"
#include "engine/ui/Canvas.hpp"

namespace wobblo {

// The holder of a single-instance overlay: found by name, or created with DontDestroyOnLoad so
// that it and its overlay survive scene changes.
inline engine::SceneObject& FindOrCreateHolder(engine::Ref<engine::SceneObject>& cache, const char* holderName) {
    if (!cache) {
        engine::SceneObject* holder = engine::Engine::Current().FindSceneObject(holderName);
        if (holder == nullptr) {
            holder = engine::SceneObject::Create(holderName);
            holder->AddComponent<DontDestroyOnLoad>();
        }
        cache = holder;
    }
    return *cache;
}

// A single-instance overlay of type T: the cached one, else one found in the loaded scenes (a
// derived overlay counts, so a coloured loader answers for its plain base), else a copy of its
// template under the holder, renamed after the class. Without a template the
// request logs and gives nullptr, and callers leave it without effect.
template <class T>
T* FindOrCreateOverlay(engine::Ref<T>& cache, engine::SceneObject& holder, const char* templatePath) {
    if (!cache) {
        for (T* found : engine::Engine::Current().FindObjectsByType<T>(true)) {
            if (!found->GetSceneObject().IsDestroyRequested()) {
                cache = found;
                break;
            }
        }
    }
    if (!cache) {
        const engine::Template* blueprint = engine::Resources::Load(templatePath);
        if (blueprint == nullptr) {
            engine::Log::Error(std::string("The template '") + templatePath + "' could not be loaded");
            return nullptr;
        }
        engine::SceneObject* copy = blueprint->Instantiate(&holder);
        T* component = copy != nullptr ? copy->GetComponentInChildren<T>(true) : nullptr;
        if (component == nullptr) {
            engine::Log::Error(std::string("The template '") + templatePath + "' holds no " + TypeNameOf<T>());
            if (copy != nullptr) engine::Destroy(copy);
            return nullptr;
        }
        component->GetSceneObject().SetName(TypeNameOf<T>());
        cache = component;
    }
    cache->GetSceneObject().SetParent(&holder, true);
    return cache.Get();
}

// The creation step every single-instance overlay shares: a second copy says so and goes at the
// end of the frame (its creation still completes), the first one marks the kind as set up, and
// the overlay's canvas is drawn at its order.
template <class T, class Registry>
void SetUpOverlay(T& overlay, Registry& shared, int sortingOrder) {
    if (shared.isSpawnedAlready && shared._instance && shared._instance.Get() != &overlay) {
        engine::Log::Debug("Deleting duplicate");
        engine::Destroy(&overlay.GetSceneObject());
    }
    shared.isSpawnedAlready = true;
    if (engine::Canvas* canvas = overlay.GetCanvas()) canvas->sortingOrder = sortingOrder;
}

}  // namespace wobblo
