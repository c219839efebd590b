/*
 * Connects an event or callable field of one component to a method of another for as long as the
 * binding is bound. Bind() looks both members up, and Attach() hands the source a callable that
 * converts the arguments and invokes the method. The id that comes back is kept in eventDelegate,
 * and Unbind() uses it to detach. isBound guards both directions, so a repeated Bind() or Unbind()
 * does nothing.
 */
#include "app/binding/EventBinding.hpp"

#include <stdexcept>
#include <utility>

#include "engine/core/Log.hpp"

namespace wobblo {
namespace {

std::string HandlerName(const engine::Component& target, const engine::MemberInfo& handler) {
    return engine::ComponentTypeName(target) + "." + handler.Name;
}

}  // namespace

void EventBinding::AutoBindIfReady() {
    // An incomplete configuration is passed over silently here, whereas a direct Bind() with a
    // source component logs it.
    if (AutoBind && DataSource.Component && !isBound && DataSource.IsValid() && DataTarget.IsValid()) Bind();
}

void EventBinding::OnCreate() {
    AutoBindIfReady();
    // Read after the attempt: if Attach() has just switched the binding off, or it was created
    // disabled, the flag stays false and the next enable tries again.
    triedAtCreation = IsEnabled();
}

void EventBinding::OnEnable() {
    // The first enable follows the creation step at once: one attempt, one log line.
    if (!std::exchange(triedAtCreation, false)) AutoBindIfReady();
}

void EventBinding::OnDisable() {
    if (AutoUnbind) Unbind();
}

// Detaches whatever AutoUnbind says, since that flag governs disabling only.
void EventBinding::OnDestroy() { Unbind(); }

void EventBinding::Bind() {
    if (isBound || !DataSource.Component) return;
    if (!DataSource.IsValid() || !DataTarget.IsValid()) {
        engine::Log::Error("Invalid event binding configuration - Source:" + DataSource.ToString() +
                           ", Target:" + DataTarget.ToString());
        return;
    }
    sourceComponent = DataSource.Component;
    targetComponent = DataTarget.Component;
    const engine::MemberInfo* handler = DataTarget.GetMethod();
    if (handler == nullptr) {
        engine::Log::Error("Event handler not found: " + engine::ComponentTypeName(*targetComponent) + "." +
                           DataTarget.MemberName);
        return;
    }
    const engine::BindableType& type = sourceComponent->GetBindableType();
    const engine::MemberInfo* member = type.Find(DataSource.MemberName);
    // Exactly one of eventInfo and eventField is set on success; Unbind() picks the one that is
    // not null.
    if (member != nullptr && member->Kind == engine::MemberKind::Event) {
        if (Attach(*member, *handler)) {
            eventInfo = member;
            isBound = true;
        }
    } else if (member != nullptr && member->IsCallableField) {
        if (Attach(*member, *handler)) {
            eventField = member;
            isBound = true;
        }
    } else {
        engine::Log::Error("Event binding failed - " + DataSource.ToString() + " is neither an event nor a callable field");
    }
}

bool EventBinding::Attach(const engine::MemberInfo& member, const engine::MemberInfo& handler) {
    try {
        // A method without parameters fits any event. Otherwise the counts must match: one
        // parameter against an event with two is refused, and the throw ends in the catch below.
        if (!handler.Parameters.empty() && handler.Parameters.size() != member.Parameters.size())
            throw std::invalid_argument(member.TypeName() + " cannot call a method taking " +
                                        std::to_string(handler.Parameters.size()) + " arguments");
        engine::Ref<engine::Component> target = targetComponent;
        const std::string name = HandlerName(*targetComponent, handler);
        // The callable holds its own reference to the target and a copy of the name, so it does
        // not depend on this binding's fields. The handler is held by reference, so the type's
        // member table must outlive the attachment.
        eventDelegate = member.Add(*sourceComponent, [target, &handler, name](const std::vector<engine::MemberValue>& args) {
            if (!target) return;
            std::vector<engine::MemberValue> converted;
            // Runs over the method's parameters, not the event's, so a method without any is
            // invoked with an empty list. One argument that cannot be converted cancels the whole
            // call.
            for (std::size_t i = 0; i < handler.Parameters.size(); ++i) {
                std::string error;
                std::optional<engine::MemberValue> value = engine::ConvertValue(args.at(i), handler.Parameters[i], &error);
                if (!value) {
                    engine::Log::Error("Event binding to " + name + ": " + error);
                    return;
                }
                converted.push_back(std::move(*value));
            }
            handler.Invoke(*target, converted);
        });
        return true;
    } catch (const std::exception& error) {
        // isBound is still false here, so an Unbind() set off by the disabling returns at once.
        SetEnabled(false);
        engine::Log::Error("Event binding failed - Failed to create event handler for " + DataSource.ToString() + " (" +
                           HandlerName(*targetComponent, handler) + ") - " + error.what());
        return false;
    }
}

void EventBinding::Unbind() {
    if (!isBound) return;
    isBound = false;
    const engine::MemberInfo* member = eventInfo != nullptr ? eventInfo : eventField;
    // Must come before the resets below, which drop the component needed for the removal. If the
    // source is already gone, there is nothing to detach from.
    if (member != nullptr && sourceComponent) member->Remove(*sourceComponent, eventDelegate);
    sourceComponent.Reset();
    targetComponent.Reset();
    eventInfo = nullptr;
    eventField = nullptr;
    eventDelegate = 0;
}

}  // namespace wobblo
