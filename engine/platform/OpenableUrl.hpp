#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace engine {

// Whether an address may leave the app: http, https or a store ("market:") link, with nothing
// in it that a terminal or a command line would read as a control character. Free of the rest
// of the engine, so the content tool checks documents by the very rule the program opens by.
inline bool IsOpenableUrl(std::string_view url) {
    std::string lower(url.substr(0, std::min<std::size_t>(url.size(), 8)));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool schemeOk = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0 || lower.rfind("market:", 0) == 0;
    const bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
    return schemeOk && clean && url.size() > 8;
}

}  // namespace engine
