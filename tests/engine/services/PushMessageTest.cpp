/*
 * Checks the parser that turns the JSON text of a push message into its fields, or into no message
 * and a reason in words. One test reads a full message, one an empty object, and one a table of
 * bad texts with the exact reason expected for each.
 */
#include "engine/services/PushMessage.hpp"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(PushMessageTest, ReadsEveryMemberAndKeepsTheDataInOrder) {
    std::string problem;
    // The unknown member "extra" is passed over and does not spoil the message.
    auto message = PushMessage::Parse(R"({"from": "/topics/wb_all", "link": "https://example.org/a",
        "notification": {"title": "New pages!", "body": "Ten dinosaurs"},
        "data": {"update": "10", "promo": "https://example.org/p"}, "extra": [1, 2]})", problem);
    ASSERT_TRUE(message) << problem;
    EXPECT_EQ(message->From, "/topics/wb_all");
    EXPECT_EQ(message->Link, "https://example.org/a");
    ASSERT_TRUE(message->notification);
    EXPECT_EQ(message->notification->Title, "New pages!");
    EXPECT_EQ(message->notification->Body, "Ten dinosaurs");
    ASSERT_EQ(message->Data.size(), 2u);
    // "update" comes first as in the text, though "promo" would lead in a sorted map, so the data
    // must be kept as a list of pairs.
    EXPECT_EQ(message->Data[0], (std::pair<std::string, std::string>{"update", "10"}));
    EXPECT_EQ(message->Data[1].first, "promo");
}

TEST(PushMessageTest, EveryMemberIsOptional) {
    std::string problem;
    // Missing parts stay empty or unset and are no error, so callers must test link and
    // notification before using them.
    auto message = PushMessage::Parse("{}", problem);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->From.empty());
    EXPECT_FALSE(message->Link);
    EXPECT_FALSE(message->notification);
    EXPECT_TRUE(message->Data.empty());
}

TEST(PushMessageTest, RefusesWhatIsNotAMessage) {
    // Text that is not JSON, or JSON broken off midway, shares one reason; well-formed JSON of the
    // wrong shape names the member at fault. In the last case the value alone is as long as the
    // limit, so the 12 characters around it push the text over.
    const std::pair<std::string, const char*> cases[] = {
        {"not json", "not JSON, or cut short"},
        {R"({"data": {"promo": "https://exa)", "not JSON, or cut short"},
        {"[1, 2]", "not a JSON object"},
        {R"({"from": 7})", "\"from\" is not a text"},
        {R"({"link": {"url": "x"}})", "\"link\" is not a text"},
        {R"({"notification": "hi"})", "\"notification\" is not an object"},
        {R"({"notification": {"title": 1}})", "\"title\" is not a text"},
        {R"({"data": ["promo"]})", "\"data\" is not an object"},
        {R"({"data": {"update": 10}})", "data entry \"update\" is not a text"},
        {"{\"from\": \"" + std::string(PushMessage::MaxBytes, 'a') + "\"}", "larger than 64 KB"},
    };
    for (const auto& [text, reason] : cases) {
        std::string problem;
        // Shortened because one of the texts is over 64 KB long and would flood the output.
        EXPECT_FALSE(PushMessage::Parse(text, problem)) << text.substr(0, 60);
        EXPECT_EQ(problem, reason) << text.substr(0, 60);
    }
}

}  // namespace
}  // namespace engine
