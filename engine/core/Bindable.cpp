/*
 * Finds a bindable member by name along a chain of base types, and renders member and component
 * types as text. The table built here for Component has no base, so a lookup that reaches it ends
 * there.
 */
#include "engine/core/Bindable.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Component.hpp"

namespace engine {

std::string MemberInfo::TypeName() const {
    if (Kind == MemberKind::Event || IsCallableField) {
        std::string name = Kind == MemberKind::Event ? "Event<" : "Callback<";
        for (std::size_t i = 0; i < Parameters.size(); ++i) name += (i ? ", " : "") + std::string(ValueTypeName(Parameters[i]));
        return name + ">";
    }
    return ValueTypeName(Type);
}

const MemberInfo* BindableType::Find(std::string_view name, bool includeNonPublic) const {
    // A non-public match is passed over rather than ending the search, so a base's public member
    // of the same name can still be found.
    for (const BindableType* type = this; type != nullptr; type = type->_base) {
        for (const MemberInfo& member : type->_members)
            if (member.Name == name && (member.IsPublic || includeNonPublic)) return &member;
    }
    return nullptr;
}

std::string ComponentTypeName(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it
    // fails, the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    if (const auto colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
    return name;
}

const BindableType& Component::BindableMembers() {
    static const BindableType type = DeclareMembers<Component>("Component");
    return type;
}

}  // namespace engine
