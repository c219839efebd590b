#pragma once

#include <string>
#include <string_view>

namespace wobblo {

// Where remote content comes from: the origin is a build setting given at start-up, the paths are
// fixed. EEndPoints descriptions combine the two.
class ContentServer {
public:
    static constexpr std::string_view VersionPath = "/zp/coloring/JSONs/Version.json";
    static constexpr std::string_view ConfigPath = "/zp/coloring/JSONs/MainConfig.json";

    // For example "https://content.example.org"; a trailing "/" is dropped. Empty until set.
    static void SetOrigin(std::string_view origin) {
        while (!origin.empty() && origin.back() == '/') origin.remove_suffix(1);
        _origin = origin;
    }
    static const std::string& Origin() { return _origin; }

private:
    static inline std::string _origin;
};

}  // namespace wobblo
