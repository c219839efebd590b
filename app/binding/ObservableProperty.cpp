/*
 * Gives one field or property a uniform read and write, plus change detection by comparison with
 * lastValue. Exactly one of propertyInfo and fieldInfo is set by the constructor, and the other
 * methods rely on that. Once the component is gone, reads give an empty value and writes do
 * nothing.
 */
#include "app/binding/ObservableProperty.hpp"

#include "app/binding/BindingErrors.hpp"

namespace wobblo {

using engine::MemberValue;

ObservableProperty::ObservableProperty(engine::Component& target_, const engine::MemberInfo& member)
    : target(&target_), propertyType(member.Type) {
    if (member.Kind == engine::MemberKind::Property) {
        propertyInfo = &member;
        propertyGetter = member.Get;
        propertySetter = member.Set;
        canWrite = static_cast<bool>(member.Set);
    } else {
        fieldInfo = &member;
    }
    lastValue = Read();
    // Writes the value just read back, so a writable member's setter runs once while the binding
    // is being set up.
    Write(lastValue);
    hasChanged = false;
}

MemberValue ObservableProperty::Read() const {
    if (!target) return {};
    if (propertyInfo != nullptr) return propertyGetter ? propertyGetter(*target) : MemberValue{};
    return fieldInfo->Get(*target);
}

void ObservableProperty::Write(const MemberValue& value) {
    if (!target) return;
    if (propertyInfo != nullptr && !canWrite) return;
    if (fieldInfo != nullptr && (fieldInfo->IsConstant || !fieldInfo->Set)) return;
    MemberValue converted = value;
    const bool absent = std::holds_alternative<std::monostate>(value);
    // An empty value goes unconverted to a nullable member; for other members ConvertValue()
    // decides whether it is acceptable.
    if (engine::TypeOf(value) != propertyType && !(absent && member().IsNullable)) {
        std::string error;
        std::optional<MemberValue> made = engine::ConvertValue(value, propertyType, &error);
        if (!made) throw InvalidCastError(error);
        converted = std::move(*made);
    }
    if (propertyInfo != nullptr) propertySetter(*target, converted);
    else fieldInfo->Set(*target, converted);
}

MemberValue ObservableProperty::Value() const { return Read(); }

// If a setter limits 15 to 10, lastValue becomes 10 and the next HasChanged() is false.
void ObservableProperty::SetValue(const MemberValue& value) {
    Write(value);
    // What the member holds now, not what was offered: a converted or clamped value read back
    // would otherwise look like a change and bounce between two-way partners.
    lastValue = Read();
    hasChanged = false;
}

bool ObservableProperty::HasChanged() {
    // Stays true until SetValue() or ClearChangedFlag(): after 3 becomes 5 and is noticed, going
    // back to 3 still reports a change.
    if (hasChanged) return true;
    hasChanged = Read() != lastValue;
    return hasChanged;
}

void ObservableProperty::ClearChangedFlag() {
    hasChanged = false;
    lastValue = Read();
}

}  // namespace wobblo
