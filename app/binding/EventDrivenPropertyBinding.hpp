#pragma once

#include <string>

#include "app/binding/EventBinding.hpp"
#include "app/binding/PropertyBinding.hpp"

namespace wobblo {

// A property binding that copies only when an event fires: the source's event copies source to
// target, the target's event (when named) copies back. Nothing is polled.
class EventDrivenPropertyBinding : public PropertyBinding {
public:
    std::string SourceEventName;
    std::string TargetEventName;

    void Bind() override;
    void Unbind() override;
    std::string ToString() const override;

    void MirrorSourceProperty();
    void MirrorTargetProperty();

    // As PropertyBinding's factories; sourceEvent must not be empty, targetEvent may be.
    static EventDrivenPropertyBinding* Bind(engine::Component* sourceComponent, const std::string& sourceProperty,
                                            const std::string& sourceEvent, engine::Component* targetComponent,
                                            const std::string& targetProperty, const std::string& targetEvent);
    static EventDrivenPropertyBinding* Bind(engine::SceneObject* hostObject, engine::Component* sourceComponent,
                                            const std::string& sourceProperty, const std::string& sourceEvent,
                                            engine::Component* targetComponent, const std::string& targetProperty,
                                            const std::string& targetEvent);

    static const engine::BindableType& BindableMembers();
    const engine::BindableType& GetBindableType() const override { return BindableMembers(); }

protected:
    void Update() override {}

private:
    // A hidden event binding on this object from (component, eventName) to this binding's method.
    engine::Ref<EventBinding> MakeEventBinding(engine::Component* component, const std::string& eventName,
                                               const char* method);
    void DropEventBindings();

    engine::Ref<EventBinding> sourceEventBinding;
    engine::Ref<EventBinding> targetEventBinding;
};

}  // namespace wobblo
