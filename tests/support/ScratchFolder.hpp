#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace testsupport {

// A new, empty folder made from `pattern`, a path whose name ends in six X (mkdtemp's). When none
// can be made (a full disk), the test stops here saying why, rather than going on with an empty
// path.
inline std::filesystem::path MakeScratchFolder(std::string pattern) {
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch folder " + pattern + ": " + std::strerror(errno));
    return pattern;
}

}  // namespace testsupport
