#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Object.hpp"

namespace engine {

// A weak handle to a scene object or component. It reads as empty once its object is destroyed,
// so "missing" and "destroyed" are the same test.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _object(object) {
        if (object != nullptr) _liveness = object->GetLiveness();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return _liveness && _liveness->alive ? _object : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() {
        _object = nullptr;
        _liveness.reset();
    }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* _object = nullptr;
    std::shared_ptr<detail::Liveness> _liveness;
};

// True when the object exists and is not destroyed.
inline bool IsAlive(const std::shared_ptr<detail::Liveness>& liveness) { return liveness && liveness->alive; }

}  // namespace engine
