#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A push message as it arrives: one JSON object with the optional members "from" (text), "link"
// (text), "notification" ({"title": text, "body": text}) and "data" (an object of texts). Other
// members are ignored; a member of the wrong kind makes the whole message unreadable.
struct PushMessage {
    struct Notification {
        std::string Title;
        std::string Body;
    };

    // Larger files are not messages: a sender that writes that much is broken or hostile.
    static constexpr std::size_t MaxBytes = 64 * 1024;

    std::string From;
    std::optional<std::string> Link;
    std::optional<Notification> notification;
    // In the order of the document.
    std::vector<std::pair<std::string, std::string>> Data;

    // The message, or none with the reason in `problem`.
    static std::optional<PushMessage> Parse(std::string_view text, std::string& problem);
};

}  // namespace engine
