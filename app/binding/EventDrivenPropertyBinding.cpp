/*
 * Copies a property when a named event fires instead of comparing values every frame. Bind() makes
 * the two observable properties through the base class, then adds an EventBinding component for
 * each event name that is not blank. Those call MirrorSourceProperty() or MirrorTargetProperty()
 * by name, and these do the copying. The helper components belong to this binding, which detaches
 * and destroys them in DropEventBindings().
 */
#include "app/binding/EventDrivenPropertyBinding.hpp"

#include "engine/core/SceneObject.hpp"

namespace wobblo {
namespace {

// An empty string is blank too, as the search finds nothing in it.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// For " onClick " the first kept index is 1 and the last is 7, so 7 - 1 + 1 = 7 characters remain:
// "onClick".
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

// The two mirror methods have to be declared here under these exact names, because
// MakeEventBinding() passes them as text and EventBinding looks them up in this table.
const engine::BindableType& EventDrivenPropertyBinding::BindableMembers() {
    static const engine::BindableType type =
        engine::DeclareMembers<EventDrivenPropertyBinding>("EventDrivenPropertyBinding", PropertyBinding::BindableMembers())
            .Method("MirrorSourceProperty", &EventDrivenPropertyBinding::MirrorSourceProperty)
            .Method("MirrorTargetProperty", &EventDrivenPropertyBinding::MirrorTargetProperty);
    return type;
}

engine::Ref<EventBinding> EventDrivenPropertyBinding::MakeEventBinding(engine::Component* component,
                                                                       const std::string& eventName, const char* method) {
    // An automatic attempt while the component is being added finds no source component and stops,
    // so Bind() is called below once both ends are set.
    auto* binding = GetSceneObject().AddComponent<EventBinding>();
    binding->DataSource = {component, Trimmed(eventName)};
    binding->DataTarget = {this, method};
    binding->Bind();
    return binding;
}

void EventDrivenPropertyBinding::Bind() {
    if (isBound) return;
    // Without a source event an earlier Bind left this unbound, with its target event attached.
    DropEventBindings();
    if (!MakeProperties()) return;
    // Needs the components that MakeProperties() has just checked.
    if (!IsBlank(SourceEventName))
        sourceEventBinding = MakeEventBinding(DataSource.Component.Get(), SourceEventName, "MirrorSourceProperty");
    if (!IsBlank(TargetEventName))
        targetEventBinding = MakeEventBinding(DataTarget.Component.Get(), TargetEventName, "MirrorTargetProperty");
    else
        DecideFormatString();
    // Brings the target up to date at once, without waiting for the first event. This also happens
    // when no source event is named.
    MirrorSourceProperty();
    // Only the source event decides: with a blank SourceEventName the binding has copied once but
    // does not count as bound.
    isBound = static_cast<bool>(sourceEventBinding);
}

void EventDrivenPropertyBinding::MirrorSourceProperty() {
    // Local copies keep both properties alive if the write leads to code that replaces the
    // members.
    std::shared_ptr<ObservableProperty> source = sourceProperty, target = targetProperty;
    if (source && target) Assign(*target, FormattedSourceValue(source->Value()));
}

void EventDrivenPropertyBinding::MirrorTargetProperty() {
    std::shared_ptr<ObservableProperty> source = sourceProperty, target = targetProperty;
    // The value goes back as it is; the format string applies only from source to target.
    if (source && target) Assign(*source, target->Value());
}

void EventDrivenPropertyBinding::Unbind() {
    if (!isBound) return;
    // Cleared before the helpers are dropped, so a nested Unbind() returns at once. Unlike the
    // base class, this leaves the two properties in place.
    isBound = false;
    DropEventBindings();
}

void EventDrivenPropertyBinding::DropEventBindings() {
    // Goes through pointers so that the member references themselves are reset.
    for (engine::Ref<EventBinding>* binding : {&sourceEventBinding, &targetEventBinding}) {
        if (!*binding) continue;
        (*binding)->Unbind();
        // The helper was unbound first, so its event is detached no matter when the destruction
        // takes effect.
        engine::Destroy(binding->Get());
        binding->Reset();
    }
}

std::string EventDrivenPropertyBinding::ToString() const {
    return PropertyBinding::ToString() + " on " + (IsBlank(SourceEventName) ? std::string("[no event]") : SourceEventName);
}

EventDrivenPropertyBinding* EventDrivenPropertyBinding::Bind(engine::Component* sourceComponent,
                                                             const std::string& sourceProperty,
                                                             const std::string& sourceEvent,
                                                             engine::Component* targetComponent,
                                                             const std::string& targetProperty,
                                                             const std::string& targetEvent) {
    // Checked here because the next line asks the component for its object.
    if (sourceComponent == nullptr) throw ArgumentNullError("sourceComponent");
    return Bind(&sourceComponent->GetSceneObject(), sourceComponent, sourceProperty, sourceEvent, targetComponent,
                targetProperty, targetEvent);
}

EventDrivenPropertyBinding* EventDrivenPropertyBinding::Bind(engine::SceneObject* hostObject,
                                                             engine::Component* sourceComponent,
                                                             const std::string& sourceProperty,
                                                             const std::string& sourceEvent,
                                                             engine::Component* targetComponent,
                                                             const std::string& targetProperty,
                                                             const std::string& targetEvent) {
    auto* binding =
        AddTo<EventDrivenPropertyBinding>(hostObject, sourceComponent, sourceProperty, targetComponent, targetProperty, &sourceEvent);
    // Both names must be set before Bind(), which reads them to decide what to attach.
    binding->SourceEventName = sourceEvent;
    binding->TargetEventName = targetEvent;
    binding->Bind();
    return binding;
}

}  // namespace wobblo
