/*
 * Checks how mail is turned into wire text and which addresses are allowed into it. Most tests
 * build a MailMessage, pass it to ComposeMail with a fixed time, and take the returned text apart
 * again: headers by searching or by physical line, the body by joining its Base64 lines and
 * decoding them. Comparing the decoded result with the input shows both that the framing holds and
 * that no content was lost. The tests share no state.
 */
#include <gtest/gtest.h>

#include "engine/encoding/Base64.hpp"
#include "engine/encoding/Utf8.hpp"
#include "engine/net/MailMessage.hpp"
#include "engine/net/SmtpClient.hpp"

namespace engine {
namespace {

// An accepted address has exactly one at sign with text on both sides. Spaces, line breaks, angle
// brackets, commas and non-ASCII bytes are refused, so an address cannot close its own field and
// open another.
TEST(MailMessageTest, OnlyPlainMailboxesMayStandInTheEnvelopeOrTheHeaders) {
    struct Case {
        const char* address;
        bool safe;
    };
    for (const Case& c : {Case{"support@wobblo.test", true}, Case{"a.b+c@x.org", true}, Case{"", false},
                          Case{"no-at-sign", false}, Case{"a@b@c", false}, Case{"@x.org", false}, Case{"x@", false},
                          Case{"a@x.org\r\nBcc: b@y.org", false}, Case{"a@x.org>, <b@y.org", false},
                          Case{"a b@x.org", false}, Case{"m\xC3\xBCller@x.org", false}}) {
        EXPECT_EQ(IsSafeMailbox(c.address), c.safe) << c.address;
    }
}

TEST(MailMessageTest, ASubjectCannotAddHeadersAndTheBodyCannotEndTheMessage) {
    MailMessage message{"app@wobblo.test", {"support@wobblo.test"}, "Hi\r\nBcc: thief@x.org",
                        "line one\r\n.\r\nMAIL FROM:<x@y>\n\xC3\xA4\n"};
    // The epoch as send time makes the Date header a fixed string that can be compared below.
    const auto wire = ComposeMail(message, std::chrono::system_clock::time_point{});
    ASSERT_TRUE(wire);
    const std::size_t split = wire->find("\r\n\r\n");
    // Two extra characters keep the line break of the last header, so searches ending in a line
    // break also match there.
    const std::string headers = wire->substr(0, split + 2);
    // Each control character becomes one space: the CR and LF after "Hi" turn into two, leaving
    // the rest as harmless subject text.
    EXPECT_NE(headers.find("\r\nSubject: Hi  Bcc: thief@x.org\r\n"), std::string::npos) << headers;
    EXPECT_EQ(headers.find("\r\nBcc:"), std::string::npos);
    EXPECT_NE(headers.find("Date: Thu, 01 Jan 1970 00:00:00 +0000\r\n"), std::string::npos);
    std::string body;
    for (std::size_t at = split + 4; at < wire->size(); ++at) {
        const std::size_t end = wire->find("\r\n", at);
        const std::string line = wire->substr(at, end - at);
        EXPECT_LE(line.size(), 76u);
        // A lone dot ends a message in SMTP. The body contains such a line, but Base64 has no dot
        // in its alphabet.
        EXPECT_NE(line, ".");
        body += line;
        // Together with the loop's own increment this moves two characters on, past the CR and LF.
        at = end + 1;
    }
    const auto decoded = Base64::Decode(body);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), message.body);
}

TEST(MailMessageTest, ANonAsciiSubjectIsEncodedAndABadRecipientRefusesTheWholeMessage) {
    MailMessage message{"app@wobblo.test", {"support@wobblo.test"}, "Grüße", "x"};
    const auto wire = ComposeMail(message, {});
    ASSERT_TRUE(wire);
    EXPECT_NE(wire->find("Subject: =?UTF-8?B?" + Base64::Encode(std::string_view("Grüße")) + "?=\r\n"), std::string::npos);
    // The first recipient is still valid; one bad entry is enough to refuse the message for both.
    message.to.push_back("x@y.org\nRCPT TO:<evil@z.org>");
    EXPECT_FALSE(ComposeMail(message, {}));
    EXPECT_FALSE(SmtpClient::Send(SmtpAccount{.host = "127.0.0.1"}, message)->Succeeded());
}

// The header section of a composed message, one string per physical line.
std::vector<std::string> HeaderLines(const std::string& wire) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < wire.size();) {
        const std::size_t end = wire.find("\r\n", at);
        // A line break right at the start of a line is the blank line that ends the headers.
        if (end == at) break;
        lines.push_back(wire.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

TEST(MailMessageTest, LongSubjectsAndManyRecipientsAreFoldedIntoShortLinesThatReadBackTheSame) {
    std::string subject;
    // The phrase mixes one-, two- and three-byte characters, so cutting at a fixed byte count
    // could split one.
    for (int i = 0; i < 40; ++i) subject += "Schöne Grüße ✓ ";
    std::vector<std::string> to;
    for (int i = 0; i < 12; ++i) to.push_back("support" + std::to_string(i) + "@wobblo.test");
    const auto wire = ComposeMail({"app@wobblo.test", to, subject, "x"}, {});
    ASSERT_TRUE(wire);
    std::string subjectRead;
    std::string toRead;
    std::string* field = nullptr;
    for (const std::string& line : HeaderLines(*wire)) {
        EXPECT_LE(line.size(), 78u) << line;
        // A line starting with a space continues the previous header and leaves the pointer as it
        // is; another header's name resets it to null.
        if (line.starts_with("Subject:")) field = &subjectRead;
        else if (line.starts_with("To:")) field = &toRead;
        else if (!line.starts_with(' ')) field = nullptr;
        if (field == &subjectRead) {
            const std::size_t at = line.find("=?UTF-8?B?");
            ASSERT_NE(at, std::string::npos) << line;
            // Skips the 10-character prefix and drops the closing two, hence 12. For "Subject:
            // =?UTF-8?B?eA==?=" the word starts at 9 and the size is 25, leaving 4 characters,
            // "eA==".
            const auto bytes = Base64::Decode(line.substr(at + 10, line.size() - at - 12));
            ASSERT_TRUE(bytes) << line;
            const std::string word(bytes->begin(), bytes->end());
            EXPECT_TRUE(IsValidUtf8(word)) << "each word holds whole characters";
            subjectRead += word;
        } else if (field == &toRead) {
            // Only the field name is cut. The space that begins a folded line stays, and supplies
            // the space after the comma when the lines are joined.
            toRead += line.substr(line.starts_with("To:") ? 3 : 0);
        }
    }
    EXPECT_EQ(subjectRead, subject);
    std::string expectedTo;
    for (const std::string& address : to) expectedTo += (expectedTo.empty() ? " " : ", ") + address;
    EXPECT_EQ(toRead, expectedTo);
}

TEST(MailMessageTest, ControlCharactersAndBytesThatAreNotUtf8NeverReachTheWire) {
    struct Case {
        const char* subject;
        const char* body;
        const char* subjectField;
        const char* bodySent;
    };
    // Control characters become spaces, and a subject that already looks like an encoded word is
    // encoded again so that it reads back literally. Invalid bytes become U+FFFD one by one: the
    // three bytes ED A0 80 give three replacements. The split literal after \xff stops the
    // compiler from reading "caf" as more hex digits.
    for (const Case& c : {Case{"A\x1b[2Jb\x7f\x01", "ok", "Subject: A [2Jb  \r\n", "ok"},
                          Case{"Hi =?UTF-8?B?QmNjOg==?=", "x", "Subject: =?UTF-8?B?SGkgPT9VVEYtOD9CP1FtTmpPZz09Pz0=?=\r\n", "x"},
                          Case{"caf\xe9", "\xff" "caf\xc3\xa9\xed\xa0\x80", "Subject: =?UTF-8?B?Y2Fm77+9?=\r\n",
                               "\xef\xbf\xbd" "caf\xc3\xa9\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}}) {
        const auto wire = ComposeMail({"app@wobblo.test", {"support@wobblo.test"}, c.subject, c.body}, {});
        ASSERT_TRUE(wire);
        // The leading line break ties the match to the start of a header line.
        EXPECT_NE(wire->find(std::string("\r\n") + c.subjectField), std::string::npos) << *wire;
        std::string encoded;
        for (char ch : wire->substr(wire->find("\r\n\r\n") + 4)) if (ch != '\r' && ch != '\n') encoded += ch;
        const auto body = Base64::Decode(encoded);
        ASSERT_TRUE(body);
        EXPECT_EQ(std::string(body->begin(), body->end()), c.bodySent);
    }
}

}  // namespace
}  // namespace engine
