#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wobblo {

// The version file: the content's version number and the digest of its main configuration.
struct ConfigInfo {
    float ver = 0;
    std::string md5;

    // None unless the text is a JSON object with a number under "ver".
    static std::optional<ConfigInfo> Parse(std::string_view text);
};

}  // namespace wobblo
