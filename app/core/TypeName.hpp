#pragma once

#include <string>
#include <typeinfo>

namespace wobblo {

// The class name of a type without its namespaces ("FileManager"), for naming scene objects.
std::string UnqualifiedTypeName(const std::type_info& type);

template <class T>
std::string TypeNameOf() {
    return UnqualifiedTypeName(typeid(T));
}

}  // namespace wobblo
