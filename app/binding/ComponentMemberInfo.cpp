/*
 * Resolves a (component, member name) pair against the component's declared type. Each query looks
 * the member up again, so a changed name or a vanished component shows at the next call. IsValid()
 * is the quiet test, while GetMemberType() and GetProperty() throw for a missing member.
 */
#include "app/binding/ComponentMemberInfo.hpp"

#include "app/binding/BindingErrors.hpp"

namespace wobblo {

const engine::MemberInfo* ComponentMemberInfo::FindPublic() const {
    // Tested first because the next line dereferences the component; an empty name counts as no
    // member.
    if (!Component || MemberName.empty()) return nullptr;
    return Component->GetBindableType().Find(MemberName);
}

void ComponentMemberInfo::ThrowMissing() const {
    throw MissingMemberError("Member not found: " +
                             (Component ? engine::ComponentTypeName(*Component) : std::string("[null]")) + "." + MemberName);
}

bool ComponentMemberInfo::IsValid() const { return FindPublic() != nullptr; }

std::string ComponentMemberInfo::GetMemberType() const {
    const engine::MemberInfo* member = FindPublic();
    if (member == nullptr) ThrowMissing();
    return member->TypeName();
}

const engine::MemberInfo* ComponentMemberInfo::GetMethod() const {
    if (!Component || MemberName.empty()) return nullptr;
    // The true widens the search beyond public members. Only the first match counts: when that is
    // a field, the result is null.
    const engine::MemberInfo* member = Component->GetBindableType().Find(MemberName, true);
    return member != nullptr && member->Kind == engine::MemberKind::Method ? member : nullptr;
}

std::shared_ptr<ObservableProperty> ComponentMemberInfo::GetProperty() const {
    const engine::MemberInfo* member = FindPublic();
    if (member == nullptr) ThrowMissing();
    // A callable field is left out here; EventBinding treats it as something to attach to, not as
    // a value to copy.
    const bool observable = (member->Kind == engine::MemberKind::Field && !member->IsCallableField) ||
                            member->Kind == engine::MemberKind::Property;
    if (!observable) throw InvalidCastError("Member " + MemberName + " is not an observable field or property");
    return std::make_shared<ObservableProperty>(*Component, *member);
}

std::string ComponentMemberInfo::ToString() const {
    return (Component ? engine::ComponentTypeName(*Component) : std::string("[Missing ComponentType]")) + "." +
           (MemberName.empty() ? std::string("[Missing MemberName]") : MemberName);
}

}  // namespace wobblo
