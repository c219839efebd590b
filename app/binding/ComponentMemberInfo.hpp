#pragma once

#include <memory>
#include <string>

#include "app/binding/ObservableProperty.hpp"
#include "engine/core/Bindable.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace wobblo {

// A member of a component named in scene data: (component, member name).
struct ComponentMemberInfo {
    engine::Ref<engine::Component> Component;
    std::string MemberName;

    // The component is there, the name is not empty and the component's type has a public
    // member of that name.
    bool IsValid() const;
    // The type name of the first public member of that name; MissingMemberError without one.
    std::string GetMemberType() const;
    // The first member of that name, public or not, when it is a method.
    const engine::MemberInfo* GetMethod() const;
    // MissingMemberError without a public member of that name, InvalidCastError when it is not a
    // field or a property.
    std::shared_ptr<ObservableProperty> GetProperty() const;
    std::string ToString() const;

private:
    const engine::MemberInfo* FindPublic() const;
    [[noreturn]] void ThrowMissing() const;
};

}  // namespace wobblo
