#include "engine/encoding/Base64.hpp"
#include "engine/encoding/Utf8.hpp"
#include "engine/net/MailMessage.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Names the broken promise before stopping, so a finding reads at once.
#define Require(holds)                                                  \
    do {                                                                \
        if (!(holds)) {                                                 \
            std::fprintf(stderr, "mail broke: %s (line %d)\n", #holds, __LINE__); \
            std::abort();                                               \
        }                                                               \
    } while (false)

std::string Decoded(std::string_view base64) {
    const auto bytes = engine::Base64::Decode(base64);
    Require(bytes.has_value());
    return std::string(bytes->begin(), bytes->end());
}

// What a reader makes of the subject field: plain text, or encoded words separated by white space.
std::string ReadSubject(std::string_view value) {
    if (!value.starts_with("=?")) return std::string(value);
    std::string text;
    while (!value.empty()) {
        const std::size_t end = value.find(' ');
        std::string_view word = value.substr(0, end);
        Require(word.starts_with("=?UTF-8?B?") && word.ends_with("?=") && word.size() <= 75);
        text += Decoded(word.substr(10, word.size() - 12));
        value = end == std::string_view::npos ? std::string_view{} : value.substr(end + 1);
    }
    return text;
}

std::vector<std::string> ReadAddresses(std::string_view value) {
    std::vector<std::string> addresses;
    for (std::size_t at = 0; at <= value.size();) {
        std::size_t end = value.find(',', at);
        if (end == std::string_view::npos) end = value.size();
        std::string_view one = value.substr(at, end - at);
        while (one.starts_with(' ')) one.remove_prefix(1);
        addresses.emplace_back(one);
        at = end + 1;
    }
    return addresses;
}

// The subject as the sender means it: one line of well-formed UTF-8 without control characters.
std::string ExpectedSubject(std::string subject) {
    engine::RepairUtf8(subject);
    for (char& c : subject) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) c = ' ';
    }
    return subject;
}

}  // namespace

// Any sender, recipients, subject and body: either refused because an address is not a plain
// mailbox, or a message of 7-bit CRLF lines whose header fields are exactly the seven the
// composer writes, naming exactly the given recipients, with a subject and body that decode to the
// text given (ill-formed UTF-8 repaired), and no line that could end the message early.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::uint8_t shape = input.ConsumeIntegral<std::uint8_t>();
    engine::MailMessage message;
    message.from = (shape & 1) ? std::string("app@wobblo.test") : input.ConsumeRandomLengthString(300);
    const int recipients = (shape >> 1) & 7;
    for (int i = 0; i < recipients; ++i) message.to.push_back(input.ConsumeRandomLengthString(300));
    message.subject = input.ConsumeRandomLengthString(4000);
    message.body = input.ConsumeRemainingBytesAsString();

    const auto wire = engine::ComposeMail(message, std::chrono::system_clock::time_point{});
    bool addressesSafe = engine::IsSafeMailbox(message.from) && !message.to.empty();
    for (const std::string& to : message.to) addressesSafe = addressesSafe && engine::IsSafeMailbox(to);
    Require(wire.has_value() == addressesSafe);
    if (!wire) return 0;

    // 7-bit text in CRLF lines, none longer than mail allows.
    for (std::size_t i = 0; i < wire->size(); ++i) {
        const auto u = static_cast<unsigned char>((*wire)[i]);
        if (u == '\r') Require(i + 1 < wire->size() && (*wire)[i + 1] == '\n');
        else if (u == '\n') Require(i > 0 && (*wire)[i - 1] == '\r');
        else Require(u >= 0x20 && u < 0x7F);
    }
    Require(wire->ends_with("\r\n"));
    const std::size_t split = wire->find("\r\n\r\n");
    Require(split != std::string::npos);

    // Header fields, unfolded: continuation lines begin with a space.
    std::vector<std::pair<std::string, std::string>> fields;
    for (std::size_t at = 0; at < split + 2;) {
        const std::size_t end = wire->find("\r\n", at);
        const std::string line = wire->substr(at, end - at);
        Require(line.size() <= 998 && !line.empty());
        if (line[0] == ' ') {
            Require(!fields.empty());
            fields.back().second += line;
        } else {
            const std::size_t colon = line.find(": ");
            Require(colon != std::string::npos);
            fields.emplace_back(line.substr(0, colon), line.substr(colon + 2));
        }
        at = end + 2;
    }
    const std::vector<std::string> names = {"Date", "From", "To", "Subject", "MIME-Version", "Content-Type",
                                            "Content-Transfer-Encoding"};
    Require(fields.size() == names.size());
    for (std::size_t i = 0; i < names.size(); ++i) Require(fields[i].first == names[i]);
    Require(fields[1].second == message.from);
    Require(ReadAddresses(fields[2].second) == message.to);
    const std::string subject = ReadSubject(fields[3].second);
    Require(subject == ExpectedSubject(message.subject));
    Require(fields[5].second == "text/plain; charset=UTF-8" && fields[6].second == "base64");

    // The body: base64 lines that SMTP cannot mistake for the end of data, decoding to the text.
    std::string encoded;
    for (std::size_t at = split + 4; at < wire->size();) {
        const std::size_t end = wire->find("\r\n", at);
        const std::string_view line(wire->data() + at, end - at);
        Require(!line.empty() && line.size() <= 76 && !line.starts_with('.'));
        encoded += line;
        at = end + 2;
    }
    std::string body = message.body;
    engine::RepairUtf8(body);
    const std::string sent = Decoded(encoded);
    Require(sent == body && engine::IsValidUtf8(sent));
    return 0;
}
