#pragma once

#include <optional>
#include <string>
#include <variant>

#include "engine/math/Color.hpp"

namespace engine {

// The kinds of value a bindable member holds, named as scene data and log lines name them.
enum class ValueType { Void, Boolean, Int, Float, String, Color };
const char* ValueTypeName(ValueType type);

// A member's value: none (std::monostate), or one of the kinds above.
using MemberValue = std::variant<std::monostate, bool, long long, double, std::string, Color>;

ValueType TypeOf(const MemberValue& value);

// The value as a member of `type` holds it: numbers, texts, booleans and colours convert into each
// other where that has one clear meaning ("0.5" to 0.5, 1 to true, "#FF8800" to a colour, a colour
// to "#FF8800FF"). None becomes the type's empty value. Otherwise none, and `error` says why.
std::optional<MemberValue> ConvertValue(const MemberValue& value, ValueType type, std::string* error = nullptr);

// The text of a value ("true", "0.5", "#FF8800FF", "" for none).
std::string ToText(const MemberValue& value);

// Plain C++ types to and from member values; the registry uses these to reach typed members.
// A std::optional member may be absent: none reads as absent and absent is written as none.
template <class T>
struct MemberTraits;
template <class T>
struct MemberTraits<std::optional<T>> {
    static constexpr ValueType Type = MemberTraits<T>::Type;
    static constexpr bool Nullable = true;
    static MemberValue To(const std::optional<T>& v) { return v ? MemberTraits<T>::To(*v) : MemberValue{}; }
    static std::optional<T> From(const MemberValue& v) {
        if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
        return MemberTraits<T>::From(v);
    }
};
template <class Traits>
constexpr bool IsNullable() {
    if constexpr (requires { Traits::Nullable; }) return Traits::Nullable;
    else return false;
}
template <>
struct MemberTraits<bool> {
    static constexpr ValueType Type = ValueType::Boolean;
    static MemberValue To(bool v) { return v; }
    static bool From(const MemberValue& v) { return std::get<bool>(v); }
};
template <>
struct MemberTraits<std::string> {
    static constexpr ValueType Type = ValueType::String;
    static MemberValue To(const std::string& v) { return v; }
    static std::string From(const MemberValue& v) { return std::get<std::string>(v); }
};
template <>
struct MemberTraits<Color> {
    static constexpr ValueType Type = ValueType::Color;
    static MemberValue To(const Color& v) { return v; }
    static Color From(const MemberValue& v) { return std::get<Color>(v); }
};
template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct MemberTraits<T> {
    static constexpr ValueType Type = ValueType::Int;
    static MemberValue To(T v) { return static_cast<long long>(v); }
    static T From(const MemberValue& v) { return static_cast<T>(std::get<long long>(v)); }
};
template <class T>
    requires std::is_floating_point_v<T>
struct MemberTraits<T> {
    static constexpr ValueType Type = ValueType::Float;
    static MemberValue To(T v) { return static_cast<double>(v); }
    static T From(const MemberValue& v) { return static_cast<T>(std::get<double>(v)); }
};

}  // namespace engine
