#pragma once

#include <functional>

#include "app/binding/IObservableValue.hpp"
#include "engine/core/Bindable.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace wobblo {

// One field or property of a component, read and written through the type's declared accessors,
// that tells when its value changed by comparing with the value it last saw.
class ObservableProperty : public IObservableValue {
public:
    // `member` is a field or a property of `target`'s type.
    ObservableProperty(engine::Component& target, const engine::MemberInfo& member);

    engine::ValueType PropertyType() const { return propertyType; }
    // The member's current value; none once the component is gone.
    engine::MemberValue Value() const;
    // Converts to the member's type when needed (InvalidCastError when impossible) and writes;
    // a read-only property or a constant is left as it is.
    void SetValue(const engine::MemberValue& value);
    bool HasChanged();
    void ClearChangedFlag();

private:
    engine::MemberValue Read() const;
    void Write(const engine::MemberValue& value);
    const engine::MemberInfo& member() const { return propertyInfo != nullptr ? *propertyInfo : *fieldInfo; }

    engine::MemberValue lastValue;
    bool hasChanged = false;
    engine::Ref<engine::Component> target;
    const engine::MemberInfo* fieldInfo = nullptr;
    const engine::MemberInfo* propertyInfo = nullptr;
    std::function<engine::MemberValue(const engine::Component&)> propertyGetter;
    std::function<void(engine::Component&, const engine::MemberValue&)> propertySetter;
    engine::ValueType propertyType = engine::ValueType::Void;
    bool canWrite = false;
};

}  // namespace wobblo
