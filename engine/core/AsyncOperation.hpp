#pragma once

#include <string>

#include "engine/core/Event.hpp"

namespace engine {

// Work that completes in a later frame (a scene load, a download). Frame tasks wait for it with
// `co_await WaitFor(operation)`.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    bool IsDone() const { return _done; }
    float GetProgress() const { return _progress; }
    bool HasFailed() const { return !_error.empty(); }
    const std::string& GetError() const { return _error; }

    // Raised once, on completion (also on failure).
    Event<AsyncOperation&> completed;

    void SetProgress(float progress) { _progress = progress; }
    void Complete() { Finish({}); }
    void Fail(std::string error) { Finish(error.empty() ? "failed" : std::move(error)); }

private:
    void Finish(std::string error) {
        if (_done) return;
        _error = std::move(error);
        _progress = 1;
        _done = true;
        completed.Invoke(*this);
    }

    bool _done = false;
    float _progress = 0;
    std::string _error;
};

}  // namespace engine
