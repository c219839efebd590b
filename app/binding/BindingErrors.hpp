#pragma once

#include <stdexcept>
#include <string>

namespace wobblo {

// A member named in scene data that the component's type does not have.
class MissingMemberError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A member of a kind the caller cannot use, or a value that cannot become the member's type.
class InvalidCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A required argument that is absent or empty; what() is the argument's name.
class ArgumentNullError : public std::invalid_argument {
public:
    explicit ArgumentNullError(const std::string& paramName) : std::invalid_argument(paramName), ParamName(paramName) {}
    std::string ParamName;
};

}  // namespace wobblo
