#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A field that holds callables: calling it calls each in order. Unlike Event, a callable can be
// put in front of those already there, as combining a new handler with a field's old value does.
template <class... Args>
class Callback {
public:
    using Function = std::function<void(Args...)>;
    using Id = unsigned long;

    Id Append(Function function) { return Insert(_entries.end(), std::move(function)); }
    Id Prepend(Function function) { return Insert(_entries.begin(), std::move(function)); }
    void Remove(Id id) {
        std::erase_if(_entries, [id](const Entry& e) { return e.id == id; });
    }
    std::size_t Count() const { return _entries.size(); }

    void Invoke(Args... args) const {
        std::vector<Entry> snapshot = _entries;
        for (const Entry& entry : snapshot)
            if (*entry.function) (*entry.function)(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        Id id;
        std::shared_ptr<Function> function;
    };
    Id Insert(typename std::vector<Entry>::iterator at, Function function) {
        const Id id = ++_nextId;
        _entries.insert(at, Entry{id, std::make_shared<Function>(std::move(function))});
        return id;
    }

    std::vector<Entry> _entries;
    Id _nextId = 0;
};

}  // namespace engine
