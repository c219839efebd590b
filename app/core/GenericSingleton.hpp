#pragma once

#include <typeinfo>

#include "app/core/DontDestroyOnLoad.hpp"
#include "app/core/TypeName.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace wobblo {

// One instance of T, found in the loaded scenes or created on the first read of Instance().
// Persistent singletons (IsPersistant true) live under "PersistantSingletons", which survives
// scene changes; later copies of them are destroyed. Per-scene singletons live under
// "NonPersistantSingletons" and go with their scene.
//
// The base keeps the creation and quit steps for itself; T adds to them through
// OnSingletonCreate and OnSingletonQuit.
template <class T>
class GenericSingleton : public engine::Component {
public:
    static T& Instance() {
        if (!_instance) _instance = FindExactlyT();
        if (!_instance) {
            engine::SceneObject* object = engine::SceneObject::Create();
            T* created = object->AddComponent<T>();
            _instance = created;
            object->SetName(TypeNameOf<T>());
            isSpawnedAlready() = true;
        }
        return *_instance;
    }
    static void SetInstance(T* instance) {
        WatchEngineReset();
        _instance = instance;
    }
    static bool IsDestroyed() { return !_instance; }
    static bool HasInstance() { return !IsDestroyed(); }

    static engine::SceneObject& PersistantContainer() {
        if (!_persistantContainer) {
            _persistantContainer = FindOrCreateContainer("PersistantSingletons", true);
        }
        return *_persistantContainer;
    }
    static void SetPersistantContainer(engine::SceneObject* container) { _persistantContainer = container; }
    static engine::SceneObject& NonPersistantContainer() {
        if (!_nonPersistantContainer) {
            _nonPersistantContainer = FindOrCreateContainer("NonPersistantSingletons", false);
        }
        return *_nonPersistantContainer;
    }
    static void SetNonPersistantContainer(engine::SceneObject* container) { _nonPersistantContainer = container; }

    virtual bool IsPersistant() const { return false; }

protected:
    void OnCreate() final {
        WatchEngineReset();
        if (!IsPersistant()) {
            GetSceneObject().SetParent(&NonPersistantContainer(), true);
        } else {
            // The instance handed out by Instance() is never its own duplicate; that matters when
            // its creation step waits for a scene that is still being built.
            if (isSpawnedAlready() && _instance.Get() != this) {
                engine::Log::Debug("Deleting duplicate");
                engine::Destroy(&GetSceneObject());
            }
            GetSceneObject().SetParent(&PersistantContainer(), true);
            isSpawnedAlready() = true;
        }
        OnSingletonCreate();
    }
    void OnApplicationQuit() final {
        _instance.Reset();
        OnSingletonQuit();
    }

    virtual void OnSingletonCreate() {}
    virtual void OnSingletonQuit() {}

    // Set once a persistent instance of T exists; later arrivals are duplicates.
    static bool& isSpawnedAlready() {
        static bool spawned = false;
        return spawned;
    }

private:
    static T* FindExactlyT() {
        for (T* candidate : engine::Engine::Current().FindObjectsByType<T>())
            if (typeid(*candidate) == typeid(T)) return candidate;
        return nullptr;
    }

    static engine::SceneObject* FindOrCreateContainer(const char* name, bool persistent) {
        engine::SceneObject* container = engine::Engine::Current().FindSceneObject(name);
        if (container == nullptr) {
            container = engine::SceneObject::Create(name);
            if (persistent) container->AddComponent<DontDestroyOnLoad>();
        }
        return container;
    }

    // A new engine is a new run: the shared state of T starts over with it.
    static void WatchEngineReset() {
        static bool watching = false;
        if (watching) return;
        watching = true;
        engine::Engine::OnEngineReset([] {
            _instance.Reset();
            _persistantContainer.Reset();
            _nonPersistantContainer.Reset();
            isSpawnedAlready() = false;
        });
    }

    static inline engine::Ref<T> _instance;
    static inline engine::Ref<engine::SceneObject> _persistantContainer;
    static inline engine::Ref<engine::SceneObject> _nonPersistantContainer;
};

// A persistent singleton.
template <class T>
class GenericManager : public GenericSingleton<T> {
public:
    bool IsPersistant() const override { return true; }
};

// One instance of T that survives scene changes and hears of every scene load. A second copy is
// destroyed within its own creation step.
template <class T>
class GenericDontDestroyOnLoad : public engine::Component {
protected:
    void OnCreate() final {
        static bool watching = false;
        if (!watching) {
            watching = true;
            engine::Engine::OnEngineReset([] { _instance.Reset(); });
        }
        if (_instance) {
            engine::DestroyImmediate(&GetSceneObject());
            return;
        }
        _instance = static_cast<T*>(this);
        engine::KeepAcrossScenes(&GetSceneObject());
        engine::SceneManager::SceneLoaded().AddListener(
            [this](engine::Scene& scene, engine::LoadSceneMode) { OnLevelLoaded(scene); }, this);
        _subscribed = true;
        OnSingletonCreate();
    }
    void OnDestroy() final {
        if (_subscribed) engine::SceneManager::SceneLoaded().RemoveListeners(this);
        _subscribed = false;
    }
    void OnApplicationQuit() final { _instance.Reset(); }

    virtual void OnSingletonCreate() {}
    virtual void OnLevelLoaded(engine::Scene& scene) {}

    static T* GetInstance() { return _instance.Get(); }

private:
    bool _subscribed = false;
    static inline engine::Ref<T> _instance;
};

}  // namespace wobblo
