#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A multicast event: a list of listeners, each with an optional owner key so that a listener can
// remove what it added. Invoking walks a copy of the list, so listeners may add or remove
// listeners while it runs; a listener removed during the walk is not called after its removal.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = unsigned long;

    ListenerId AddListener(Listener listener, const void* owner = nullptr) {
        ListenerId id = ++_nextId;
        _listeners.push_back({id, owner, std::make_shared<Listener>(std::move(listener))});
        return id;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
    }
    // Removes every listener added with this owner key.
    void RemoveListeners(const void* owner) {
        std::erase_if(_listeners, [owner](const Entry& e) { return e.owner == owner; });
    }
    void RemoveAllListeners() { _listeners.clear(); }

    bool HasListeners() const { return !_listeners.empty(); }
    explicit operator bool() const { return HasListeners(); }
    std::size_t ListenerCount() const { return _listeners.size(); }

    void Invoke(Args... args) const {
        std::vector<Entry> snapshot = _listeners;
        for (const Entry& entry : snapshot) {
            if (!StillListening(entry.id)) continue;
            if (*entry.listener) (*entry.listener)(args...);
        }
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

private:
    struct Entry {
        ListenerId id;
        const void* owner;
        std::shared_ptr<Listener> listener;
    };

    bool StillListening(ListenerId id) const {
        for (const Entry& e : _listeners)
            if (e.id == id) return true;
        return false;
    }

    std::vector<Entry> _listeners;
    ListenerId _nextId = 0;
};

}  // namespace engine
