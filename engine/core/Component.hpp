#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Task.hpp"

namespace engine {

class BindableType;
class SceneObject;
class Transform;

// A behaviour attached to a scene object. The engine calls the hooks in this order:
//   OnCreate   once, inside AddComponent when the object is active in the hierarchy (else at its
//              first activation), before anything else of the component;
//   OnEnable   each time the component becomes enabled on an active object (after OnCreate);
//   Start      once, at the start of the next frame, before its first Update;
//   Update, LateUpdate   each frame while enabled on an active object;
//   OnDisable  each time it stops being enabled or active, also before OnDestroy;
//   OnDestroy  once, when it is destroyed (only if OnCreate ran);
//   OnApplicationPause(paused), OnApplicationQuit   broadcast to created components.
// Hooks are empty by default; a derived component overrides only what it needs.
class Component : public Object {
public:
    ~Component() override;

    SceneObject& GetSceneObject() const { return *_owner; }
    Transform& GetTransform() const;
    const std::string& GetName() const;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and its enable step has run.
    bool IsActiveAndEnabled() const { return _live; }

    template <class T>
    T* GetComponent() const;

    // The members scene data may bind to by name (engine/core/Bindable.hpp). A type that offers
    // some declares them in its own BindableMembers() and returns that here.
    static const BindableType& BindableMembers();
    virtual const BindableType& GetBindableType() const { return BindableMembers(); }

    // Frame tasks: runs `task` at once up to its first wait. Tasks stop when this component is
    // destroyed or its object is switched off; disabling the component alone does not stop them.
    TaskHandle StartTask(Task task);
    void StopTask(const TaskHandle& handle);
    void StopAllTasks();

    // Delayed calls, keyed so that they can be cancelled; game time unless `unscaled`.
    void Invoke(std::string key, float delaySeconds, std::function<void()> call, bool unscaled = false);
    void InvokeRepeating(std::string key, float delaySeconds, float repeatSeconds, std::function<void()> call);
    void CancelInvoke();
    void CancelInvoke(std::string_view key);
    bool IsInvoking(std::string_view key) const;

protected:
    Component() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Engine;
    friend class SceneObject;

    bool IsDetached() const { return _detached; }

    SceneObject* _owner = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _live = false;
    bool _started = false;
    bool _startQueued = false;
    bool _destroyed = false;
    bool _detached = false;
};

}  // namespace engine

// GetComponent needs the whole scene object; SceneObject.hpp defines it.
#include "engine/core/SceneObject.hpp"
