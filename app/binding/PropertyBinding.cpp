/*
 * Keeps a target member equal to a source member by polling. Bind() creates an ObservableProperty
 * for each end and copies once; Update() then looks for changes and copies source to target, or
 * back when TwoWay is set. Source values pass through FormattedSourceValue() and writes through
 * Assign(), which logs a failure instead of letting it escape. Unbind() releases both properties,
 * and Update() does nothing without them.
 */
#include "app/binding/PropertyBinding.hpp"

#include <utility>

#include "app/binding/BindingErrors.hpp"
#include "engine/core/CompositeFormat.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace wobblo {

// Built once and kept for the whole run, so pointers to its members stay valid. The cast on Bind
// picks the overload without arguments from among the static factories.
const engine::BindableType& PropertyBinding::BindableMembers() {
    static const engine::BindableType type =
        engine::DeclareMembers<PropertyBinding>("PropertyBinding", engine::Component::BindableMembers())
            .Property("IsBound", &PropertyBinding::IsBound)
            .Field("TwoWay", &PropertyBinding::TwoWay)
            .Field("FormatString", &PropertyBinding::FormatString)
            .Method("Bind", static_cast<void (PropertyBinding::*)()>(&PropertyBinding::Bind))
            .Method("Unbind", &PropertyBinding::Unbind);
    return type;
}

bool PropertyBinding::HasValidInfos() const { return DataSource.IsValid() && DataTarget.IsValid(); }

void PropertyBinding::OnCreate() {
    if (AutoBind && HasValidInfos() && !isBound) Bind();
    // Taken after the attempt, so a binding that was switched off during Bind() gets a fresh try
    // at its next enable.
    triedAtCreation = IsEnabled();
}

void PropertyBinding::OnEnable() {
    // The first enable follows the creation step at once: one attempt, one log line.
    const bool justCreated = std::exchange(triedAtCreation, false);
    if (!justCreated && AutoBind && HasValidInfos() && !isBound) Bind();
}

void PropertyBinding::OnDisable() {
    if (AutoUnbind) Unbind();
}

void PropertyBinding::OnDestroy() { Unbind(); }

void PropertyBinding::Update() {
    // Copies keep the members reachable should a write switch this binding off.
    std::shared_ptr<ObservableProperty> source = sourceProperty, target = targetProperty;
    if (!source || !target) return;
    // The source wins when both changed. If both were 3 and now the source is 4 and the target 7,
    // the target is set to 4 and remembers 4, so the next Update() finds nothing to do.
    if (source->HasChanged()) {
        Assign(*target, FormattedSourceValue(source->Value()));
        // Runs whether or not Assign() succeeded, so a value that cannot be written is logged once
        // per change and not every frame.
        source->ClearChangedFlag();
    } else if (TwoWay && target->HasChanged()) {
        Assign(*source, target->Value());
        target->ClearChangedFlag();
    }
}

bool PropertyBinding::MakeProperties() {
    // A direct Bind() comes here without the check that OnCreate() and OnEnable() make, so it is
    // made again and logged.
    if (!HasValidInfos()) {
        engine::Log::Error("Invalid data binding configuration - Source:" + DataSource.ToString() +
                           ", Target:" + DataTarget.ToString());
        return false;
    }
    try {
        // Throws for a method, an event or a callable field, which IsValid() lets through because
        // it checks only the name.
        sourceProperty = DataSource.GetProperty();
        targetProperty = DataTarget.GetProperty();
    } catch (const std::exception& error) {
        engine::Log::Error(ToString() + ": " + error.what());
        // The first property may already exist when the second one fails; clearing both keeps them
        // both set or both empty.
        sourceProperty.reset();
        targetProperty.reset();
        return false;
    }
    return sourceProperty && targetProperty;
}

void PropertyBinding::DecideFormatString() {
    // A format is meant for turning another type into text: a number shown in a string member can
    // use it, while a string source is copied unchanged.
    if (targetProperty->PropertyType() == engine::ValueType::String &&
        sourceProperty->PropertyType() != engine::ValueType::String)
        useFormatString = !FormatString.empty();
}

void PropertyBinding::Bind() {
    if (isBound) return;
    if (!MakeProperties()) return;
    // Set before the first copy, because a failing format calls Unbind(), which does nothing while
    // isBound is false.
    isBound = true;
    DecideFormatString();
    // Unbind() inside FormattedSourceValue() resets the members, so the copy works on local
    // pointers.
    std::shared_ptr<ObservableProperty> source = sourceProperty, target = targetProperty;
    Assign(*target, FormattedSourceValue(source->Value()));
}

engine::MemberValue PropertyBinding::FormattedSourceValue(const engine::MemberValue& value) {
    if (!useFormatString || FormatString.empty()) return value;
    std::string error;
    if (std::optional<std::string> text = engine::FormatComposite(FormatString, value, error)) return *text;
    engine::Log::Error(ToString() + ": the format \"" + FormatString + "\" fails (" + error +
                       "); the binding is switched off");
    // The disabling may already unbind through OnDisable(); the call after it then returns at
    // once. The caller still gets the raw value and goes on to write it.
    SetEnabled(false);
    if (AutoUnbind) Unbind();
    return value;
}

bool PropertyBinding::Assign(ObservableProperty& property, const engine::MemberValue& value) {
    try {
        property.SetValue(value);
        return true;
    } catch (const std::exception& error) {
        engine::Log::Error(ToString() + ": " + error.what());
        return false;
    }
}

void PropertyBinding::Unbind() {
    if (!isBound) return;
    sourceProperty.reset();
    targetProperty.reset();
    isBound = false;
}

bool PropertyBinding::CanSynchronize() const {
    // Has to come first, since GetMemberType() throws for a missing member.
    if (!HasValidInfos()) return false;
    // Stricter than binding itself: a number and a string give false here, although a write would
    // attempt a conversion.
    return DataSource.GetMemberType() == DataTarget.GetMemberType();
}

std::string PropertyBinding::ToString() const {
    auto name = [](const ComponentMemberInfo& info) {
        return info.Component ? engine::ComponentTypeName(*info.Component) : std::string("[null]");
    };
    return "Bind " + name(DataSource) + "." + DataSource.MemberName + " -> " + name(DataTarget) + "." +
           DataTarget.MemberName;
}

PropertyBinding* PropertyBinding::Bind(engine::Component* sourceComponent, const std::string& sourceProperty,
                                       engine::Component* targetComponent, const std::string& targetProperty) {
    // Thrown before the source is asked for its object, which becomes the host of the new binding.
    if (sourceComponent == nullptr) throw ArgumentNullError("sourceComponent");
    return Bind(&sourceComponent->GetSceneObject(), sourceComponent,
                sourceProperty, targetComponent, targetProperty);
}

PropertyBinding* PropertyBinding::Bind(engine::SceneObject* hostObject, engine::Component* sourceComponent,
                                       const std::string& sourceProperty, engine::Component* targetComponent,
                                       const std::string& targetProperty) {
    PropertyBinding* binding = AddTo<PropertyBinding>(hostObject, sourceComponent, sourceProperty, targetComponent, targetProperty);
    // A failure inside Bind() is logged rather than returned, so the caller can get a component
    // whose IsBound() is false.
    binding->Bind();
    return binding;
}

}  // namespace wobblo
