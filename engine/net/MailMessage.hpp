#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct MailMessage {
    std::string from;
    std::vector<std::string> to;
    std::string subject;
    // Plain UTF-8 text; sent base64-encoded, so no line of it can end the message or add headers.
    std::string body;
};

// A mailbox as it may stand in an envelope and a header: printable ASCII, one at sign, none of the
// characters that end or split an address (white space, line breaks, <, >, comma, quotes...).
bool IsSafeMailbox(std::string_view address);
// The message as it goes over the wire: 7-bit CRLF lines, folded within 78 characters where the
// text allows. Nullopt when an address is not safe. The subject loses its line breaks and control
// characters and is encoded when it is not short plain ASCII; the body goes as base64. Bytes of
// either that are not UTF-8 become U+FFFD, since the message says UTF-8.
std::optional<std::string> ComposeMail(const MailMessage& message, std::chrono::system_clock::time_point now);

}  // namespace engine
