#include "engine/net/MailMessage.hpp"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "engine/encoding/Base64.hpp"
#include "engine/encoding/Utf8.hpp"

namespace engine {

namespace {

// A header line should stay within 78 characters; RFC 5322 allows 998 at most.
constexpr std::size_t kFoldAt = 78;

// The subject as one line of well-formed UTF-8: a byte that is not UTF-8 becomes U+FFFD, and line
// breaks, tabs and the other control characters become spaces.
std::string CleanSubject(std::string_view subject) {
    std::string clean(subject);
    RepairUtf8(clean);
    for (char& c : clean) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) c = ' ';
    }
    return clean;
}

bool IsPlainAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Plain when a reader can take it as it stands; otherwise RFC 2047 encoded words, each of whole
// characters and short enough for a line of its own, folded one a line.
std::string SubjectField(const std::string& subject) {
    const std::string plain = "Subject: " + subject;
    if (IsPlainAscii(subject) && plain.size() <= kFoldAt && subject.find("=?") == std::string::npos) return plain + "\r\n";
    // 42 bytes are 56 base64 characters: "Subject: =?UTF-8?B?...?=" stays within 78.
    constexpr std::size_t kWordBytes = 42;
    std::string field = "Subject:";
    for (std::size_t at = 0; at < subject.size();) {
        std::size_t end = std::min(at + kWordBytes, subject.size());
        // The text is well-formed, so a character never runs longer than the four bytes stepped back.
        while (end < subject.size() && (static_cast<unsigned char>(subject[end]) & 0xC0) == 0x80) --end;
        field += " =?UTF-8?B?" + Base64::Encode(std::string_view(subject).substr(at, end - at)) + "?=\r\n";
        at = end;
    }
    return field;
}

// The recipients, folded between addresses before a line (with its comma) grows past 78.
std::string ToField(const std::vector<std::string>& to) {
    std::string field = "To: " + to.front();
    std::size_t line = field.size();
    for (std::size_t i = 1; i < to.size(); ++i) {
        const bool fold = line + 2 + to[i].size() + 1 > kFoldAt;
        field += (fold ? ",\r\n " : ", ") + to[i];
        line = fold ? 1 + to[i].size() : line + 2 + to[i].size();
    }
    return field + "\r\n";
}

// Base64 in lines of 76 characters, as mail wants them.
std::string WrappedBase64(std::string_view text) {
    const std::string encoded = Base64::Encode(text);
    std::string wrapped;
    for (std::size_t at = 0; at < encoded.size(); at += 76) wrapped += encoded.substr(at, 76) + "\r\n";
    return wrapped;
}

std::string RfcDate(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &utc);
    return text;
}

}  // namespace

bool IsSafeMailbox(std::string_view address) {
    if (address.empty() || address.size() > 254) return false;
    const std::size_t at = address.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 == address.size() || address.find('@', at + 1) != std::string_view::npos)
        return false;
    return std::all_of(address.begin(), address.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7F && std::strchr("<>,;:\"()[]\\", c) == nullptr;
    });
}

std::optional<std::string> ComposeMail(const MailMessage& message, std::chrono::system_clock::time_point now) {
    if (!IsSafeMailbox(message.from) || message.to.empty()) return std::nullopt;
    for (const std::string& address : message.to) {
        if (!IsSafeMailbox(address)) return std::nullopt;
    }
    // The body says it is UTF-8, so it is made so; a stray byte costs only its own character.
    std::string body = message.body;
    RepairUtf8(body);
    std::string wire = "Date: " + RfcDate(now) + "\r\n";
    wire += "From: " + message.from + "\r\n";
    wire += ToField(message.to);
    wire += SubjectField(CleanSubject(message.subject));
    wire += "MIME-Version: 1.0\r\n";
    wire += "Content-Type: text/plain; charset=UTF-8\r\n";
    wire += "Content-Transfer-Encoding: base64\r\n";
    wire += "\r\n";
    wire += WrappedBase64(body);
    return wire;
}

}  // namespace engine
