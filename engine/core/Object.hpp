#pragma once

#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
// Shared between an object and every handle to it; the object clears `alive` when it goes away.
struct Liveness {
    bool alive = true;
};
}  // namespace detail

// The base of everything that lives in a scene: scene objects and components. Objects are not
// copied; they are reached through raw pointers within a call and through Ref<T> across frames.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t GetInstanceId() const { return _instanceId; }
    const std::shared_ptr<detail::Liveness>& GetLiveness() const { return _liveness; }
    // True once Destroy was asked for; the object still exists until the end of the frame.
    bool IsDestroyRequested() const { return _destroyRequested; }

private:
    friend class Engine;
    std::uint64_t _instanceId;
    std::shared_ptr<detail::Liveness> _liveness;
    bool _destroyRequested = false;
};

}  // namespace engine
