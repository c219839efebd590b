#pragma once

#include <functional>
#include <string>

namespace wobblo {

// Where a tap on an advertisement leads: a link out of a children's app goes through a grown-up.
// The gate runs `passed` only once it is passed; the link then opens through the safe URL opener.
// Until the parent area provides the gate, advertisement links are logged and not opened.
class AdLinkGate {
public:
    static inline std::function<void(std::function<void()> passed)> PassParentalGate;

    static void OpenAdvertisedLink(const std::string& url);
};

}  // namespace wobblo
