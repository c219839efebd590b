/*
 * Keeps listeners in entries by kind of event and calls those of the matching entries when such an
 * event arrives. AddListener reuses the first entry of its kind, and HasEntry decides which kinds
 * are taken at all.
 */
#include "engine/ui/EventTrigger.hpp"

#include "engine/ui/UISystem.hpp"

namespace engine {

void EventTrigger::OnEnable() { UISystem::Install(); }

Event<PointerEventData&>::ListenerId EventTrigger::AddListener(EventTriggerType type,
                                                               std::function<void(PointerEventData&)> listener) {
    for (Entry& entry : triggers)
        if (entry.eventID == type) return entry.callback.AddListener(std::move(listener));
    triggers.emplace_back();
    triggers.back().eventID = type;
    return triggers.back().callback.AddListener(std::move(listener));
}

// An entry counts even when it has no listeners, so the event then stops here instead of going on
// to a parent.
bool EventTrigger::HasEntry(EventTriggerType type) const {
    for (const Entry& entry : triggers)
        if (entry.eventID == type) return true;
    return false;
}

void EventTrigger::Raise(EventTriggerType type, PointerEventData& eventData) {
    // Entries may be added by a listener; the walk goes by index over what was there.
    const std::size_t count = triggers.size();
    for (std::size_t i = 0; i < count && i < triggers.size(); ++i)
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(eventData);
}

}  // namespace engine
