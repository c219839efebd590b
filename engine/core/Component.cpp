/*
 * Forwards a component's requests to its owning object or to the current engine, which does the
 * scheduling of tasks and delayed calls. The component passes itself along as the owner, so that
 * its work can be stopped as a group. Engine::Current() throws when no engine is running, so the
 * calls that go through it need one.
 */
#include "engine/core/Component.hpp"

#include "engine/core/Engine.hpp"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return _owner->GetTransform(); }

const std::string& Component::GetName() const { return _owner->GetName(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The flag must be set before this call: RefreshComponent reads it to choose between OnEnable
    // and OnDisable.
    Engine::Current().RefreshComponent(*this);
}

TaskHandle Component::StartTask(Task task) { return Engine::Current().StartTask(*this, std::move(task)); }

void Component::StopTask(const TaskHandle& handle) { Engine::Current().StopTask(handle); }

void Component::StopAllTasks() { Engine::Current().StopTasks(*this); }

void Component::Invoke(std::string key, float delaySeconds, std::function<void()> call, bool unscaled) {
    detail::DelayedCall delayed;
    delayed.key = std::move(key);
    // This is the delay as given, not a point on the clock.
    delayed.due = delaySeconds;
    delayed.unscaled = unscaled;
    delayed.call = std::move(call);
    delayed.owner = this;
    Engine::Current().AddDelayedCall(std::move(delayed));
}

void Component::InvokeRepeating(std::string key, float delaySeconds, float repeatSeconds,
                                std::function<void()> call) {
    detail::DelayedCall delayed;
    delayed.key = std::move(key);
    delayed.due = delaySeconds;
    // A negative interval is stored as 0.
    delayed.repeat = repeatSeconds > 0 ? repeatSeconds : 0;
    delayed.call = std::move(call);
    delayed.owner = this;
    Engine::Current().AddDelayedCall(std::move(delayed));
}

void Component::CancelInvoke() { Engine::Current().CancelDelayedCalls(*this, nullptr); }

void Component::CancelInvoke(std::string_view key) {
    // The engine takes a pointer to a std::string, where null stands for no key, so the view is
    // copied into a local.
    std::string k(key);
    Engine::Current().CancelDelayedCalls(*this, &k);
}

bool Component::IsInvoking(std::string_view key) const { return Engine::Current().HasDelayedCall(*this, key); }

}  // namespace engine
