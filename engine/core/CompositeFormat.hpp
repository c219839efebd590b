#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/MemberValue.hpp"

namespace engine {

// Composite formatting with one argument: "{0}", "{0:F2}", "{0,6:N1}", "Volume {0:P0}", with "{{"
// and "}}" for braces. Numbers take the standard specifiers F, N, D, P, E, G and X (each with an
// optional precision) and custom patterns of "0", "#", "," and "."; other values are their text.
// A malformed format, an argument index other than 0 or an unknown specifier gives none and says
// why in `error`.
std::optional<std::string> FormatComposite(std::string_view format, const MemberValue& argument, std::string& error);

}  // namespace engine
