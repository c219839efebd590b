#pragma once

namespace wobblo {

// One named member of an enumeration and its optional description text.
template <class E>
struct EnumMember {
    E value;
    const char* name;
    const char* description;
};

// Each enumeration with descriptions defines this template for itself, with
//     static constexpr std::array<EnumMember<E>, N> Members{...};
// and optionally
//     static std::string Describe(const EnumMember<E>& member);
// when a description is not a fixed text. Read through EnumeratorExtensions::GetDescription.
template <class E>
struct EnumDescriptions;

}  // namespace wobblo
