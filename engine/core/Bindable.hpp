#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Callback.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/MemberValue.hpp"

namespace engine {

class Component;

enum class MemberKind { Field, Property, Method, Event };

// One member of a component type that scene data may name: a field, a property (read and maybe
// write accessor), a method or an event. Callable fields (Callback) are fields whose handlers can
// be added and removed like an event's.
struct MemberInfo {
    using Handler = std::function<void(const std::vector<MemberValue>&)>;

    std::string Name;
    MemberKind Kind = MemberKind::Field;
    // Fields and properties: the value's type; methods: the return type.
    ValueType Type = ValueType::Void;
    bool IsPublic = true;
    bool IsConstant = false;
    bool IsCallableField = false;
    // The member may hold no value at all (a std::optional).
    bool IsNullable = false;
    // Methods: the parameters; events and callable fields: the handler's parameters.
    std::vector<ValueType> Parameters;

    std::function<MemberValue(const Component&)> Get;
    // Empty for a property without a public write accessor. Takes a value of the member's type.
    std::function<void(Component&, const MemberValue&)> Set;
    std::function<MemberValue(Component&, const std::vector<MemberValue>&)> Invoke;
    // Events append the handler, callable fields put it first; both give an id for Remove.
    std::function<std::uint64_t(Component&, Handler)> Add;
    std::function<void(Component&, std::uint64_t)> Remove;

    // "Float", "String", ...; handlers as "Event<Float>" or "Callback<>".
    std::string TypeName() const;
};

// The bindable members of a component type, and those of the type it derives from.
class BindableType {
public:
    BindableType(std::string name, const BindableType* base) : _name(std::move(name)), _base(base) {}

    const std::string& Name() const { return _name; }
    const BindableType* Base() const { return _base; }
    // The first member of that name, the type's own before its base's; public members only
    // unless `includeNonPublic`.
    const MemberInfo* Find(std::string_view name, bool includeNonPublic = false) const;
    void Add(MemberInfo member) { _members.push_back(std::move(member)); }

private:
    std::string _name;
    const BindableType* _base;
    std::vector<MemberInfo> _members;
};

// The type name of a component as log lines show it ("Slider"), without namespaces.
std::string ComponentTypeName(const Component& component);

// Declares the bindable members of T, once, next to the class:
//
//   const BindableType& Slider::BindableMembers() {
//       static const BindableType type = DeclareMembers<Slider>("Slider", Selectable::BindableMembers())
//           .Property("value", &Slider::GetValue, &Slider::SetValue)
//           .Event("onValueChanged", &Slider::onValueChanged);
//       return type;
//   }
template <class T>
class DeclareMembers {
public:
    DeclareMembers(std::string name, const BindableType& base) : _type(std::move(name), &base) {}
    explicit DeclareMembers(std::string name) : _type(std::move(name), nullptr) {}

    template <class V>
    DeclareMembers& Field(std::string name, V T::*field) {
        using Traits = MemberTraits<V>;
        MemberInfo member;
        member.Name = std::move(name);
        member.Kind = MemberKind::Field;
        member.Type = Traits::Type;
        member.IsNullable = IsNullable<Traits>();
        member.Get = [field](const Component& c) { return Traits::To(static_cast<const T&>(c).*field); };
        member.Set = [field](Component& c, const MemberValue& v) { static_cast<T&>(c).*field = Traits::From(v); };
        _type.Add(std::move(member));
        return *this;
    }
    // A value fixed for the type: read, never written.
    template <class V>
    DeclareMembers& Constant(std::string name, V value) {
        using Traits = MemberTraits<V>;
        MemberInfo member;
        member.Name = std::move(name);
        member.Kind = MemberKind::Field;
        member.Type = Traits::Type;
        member.IsNullable = IsNullable<Traits>();
        member.IsConstant = true;
        member.Get = [value](const Component&) { return Traits::To(value); };
        _type.Add(std::move(member));
        return *this;
    }
    template <class R, class P>
    DeclareMembers& Property(std::string name, R (T::*getter)() const, void (T::*setter)(P)) {
        static_assert(std::is_same_v<std::decay_t<R>, std::decay_t<P>>, "a property reads and writes one type");
        MemberInfo member = MakeProperty(std::move(name), getter);
        member.Set = [setter](Component& c, const MemberValue& v) {
            (static_cast<T&>(c).*setter)(MemberTraits<std::decay_t<P>>::From(v));
        };
        _type.Add(std::move(member));
        return *this;
    }
    // A property without a public write accessor.
    template <class R>
    DeclareMembers& Property(std::string name, R (T::*getter)() const) {
        _type.Add(MakeProperty(std::move(name), getter));
        return *this;
    }
    template <class R>
    DeclareMembers& Method(std::string name, R (T::*method)(), bool isPublic = true) {
        MemberInfo member;
        member.Name = std::move(name);
        member.Kind = MemberKind::Method;
        member.Type = ReturnType<R>();
        member.IsPublic = isPublic;
        member.Invoke = [method](Component& c, const std::vector<MemberValue>&) -> MemberValue {
            if constexpr (std::is_void_v<R>) {
                (static_cast<T&>(c).*method)();
                return {};
            } else {
                return MemberTraits<std::decay_t<R>>::To((static_cast<T&>(c).*method)());
            }
        };
        _type.Add(std::move(member));
        return *this;
    }
    template <class A>
    DeclareMembers& Method(std::string name, void (T::*method)(A), bool isPublic = true) {
        using Traits = MemberTraits<std::decay_t<A>>;
        MemberInfo member;
        member.Name = std::move(name);
        member.Kind = MemberKind::Method;
        member.Type = ValueType::Void;
        member.IsPublic = isPublic;
        member.Parameters = {Traits::Type};
        member.Invoke = [method](Component& c, const std::vector<MemberValue>& args) -> MemberValue {
            (static_cast<T&>(c).*method)(Traits::From(args.at(0)));
            return {};
        };
        _type.Add(std::move(member));
        return *this;
    }
    template <class... A>
    DeclareMembers& Event(std::string name, engine::Event<A...> T::*event) {
        MemberInfo member = MakeHandlerMember<A...>(std::move(name), MemberKind::Event);
        member.Add = [event](Component& c, MemberInfo::Handler handler) -> std::uint64_t {
            return (static_cast<T&>(c).*event).AddListener(Typed<A...>(std::move(handler)));
        };
        member.Remove = [event](Component& c, std::uint64_t id) { (static_cast<T&>(c).*event).RemoveListener(id); };
        _type.Add(std::move(member));
        return *this;
    }
    template <class... A>
    DeclareMembers& CallableField(std::string name, Callback<A...> T::*field) {
        MemberInfo member = MakeHandlerMember<A...>(std::move(name), MemberKind::Field);
        member.IsCallableField = true;
        member.Add = [field](Component& c, MemberInfo::Handler handler) -> std::uint64_t {
            return (static_cast<T&>(c).*field).Prepend(Typed<A...>(std::move(handler)));
        };
        member.Remove = [field](Component& c, std::uint64_t id) { (static_cast<T&>(c).*field).Remove(id); };
        _type.Add(std::move(member));
        return *this;
    }

    operator BindableType() const { return _type; }

private:
    template <class... A>
    static MemberInfo MakeHandlerMember(std::string name, MemberKind kind) {
        MemberInfo member;
        member.Name = std::move(name);
        member.Kind = kind;
        member.Parameters = {MemberTraits<std::decay_t<A>>::Type...};
        return member;
    }
    // The typed listener that hands its arguments on as member values.
    template <class... A>
    static std::function<void(A...)> Typed(MemberInfo::Handler handler) {
        return [handler = std::move(handler)](A... args) { handler({MemberTraits<std::decay_t<A>>::To(args)...}); };
    }
    template <class R>
    static constexpr ValueType ReturnType() {
        if constexpr (std::is_void_v<R>) return ValueType::Void;
        else return MemberTraits<std::decay_t<R>>::Type;
    }
    template <class R>
    static MemberInfo MakeProperty(std::string name, R (T::*getter)() const) {
        using Traits = MemberTraits<std::decay_t<R>>;
        MemberInfo member;
        member.Name = std::move(name);
        member.Kind = MemberKind::Property;
        member.Type = Traits::Type;
        member.IsNullable = IsNullable<Traits>();
        member.Get = [getter](const Component& c) { return Traits::To((static_cast<const T&>(c).*getter)()); };
        return member;
    }

    BindableType _type;
};

}  // namespace engine
