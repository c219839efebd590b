#pragma once

#include <optional>
#include <string>
#include <vector>

namespace wobblo::content {

// The content maker's commands (page, ...): the exit status when args name one of them, none
// otherwise. args[0] is the command.
std::optional<int> RunAuthoringCommand(const std::vector<std::string>& args);

}  // namespace wobblo::content
