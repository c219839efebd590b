#include <gtest/gtest.h>

#include "engine/encoding/Base64.hpp"
#include "engine/net/SmtpClient.hpp"

namespace engine {
namespace {

TEST(SmtpComposeTest, OnlyPlainMailboxesMayStandInTheEnvelopeOrTheHeaders) {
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

TEST(SmtpComposeTest, ASubjectCannotAddHeadersAndTheBodyCannotEndTheMessage) {
    MailMessage message{"app@wobblo.test", {"support@wobblo.test"}, "Hi\r\nBcc: thief@x.org",
                        "line one\r\n.\r\nMAIL FROM:<x@y>\n\xC3\xA4\n"};
    const auto wire = ComposeMail(message, std::chrono::system_clock::time_point{});
    ASSERT_TRUE(wire);
    const std::size_t split = wire->find("\r\n\r\n");
    const std::string headers = wire->substr(0, split + 2);
    EXPECT_NE(headers.find("\r\nSubject: Hi  Bcc: thief@x.org\r\n"), std::string::npos) << headers;
    EXPECT_EQ(headers.find("\r\nBcc:"), std::string::npos);
    EXPECT_NE(headers.find("Date: Thu, 01 Jan 1970 00:00:00 +0000\r\n"), std::string::npos);
    std::string body;
    for (std::size_t at = split + 4; at < wire->size(); ++at) {
        const std::size_t end = wire->find("\r\n", at);
        const std::string line = wire->substr(at, end - at);
        EXPECT_LE(line.size(), 76u);
        EXPECT_NE(line, ".");
        body += line;
        at = end + 1;
    }
    const auto decoded = Base64::Decode(body);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), message.body);
}

TEST(SmtpComposeTest, ANonAsciiSubjectIsEncodedAndABadRecipientRefusesTheWholeMessage) {
    MailMessage message{"app@wobblo.test", {"support@wobblo.test"}, "Grüße", "x"};
    const auto wire = ComposeMail(message, {});
    ASSERT_TRUE(wire);
    EXPECT_NE(wire->find("Subject: =?UTF-8?B?" + Base64::Encode(std::string_view("Grüße")) + "?=\r\n"), std::string::npos);
    message.to.push_back("x@y.org\nRCPT TO:<evil@z.org>");
    EXPECT_FALSE(ComposeMail(message, {}));
    EXPECT_FALSE(SmtpClient::Send(SmtpAccount{.host = "127.0.0.1"}, message)->Succeeded());
}

}  // namespace
}  // namespace engine
