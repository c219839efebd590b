#include "engine/encoding/Base64.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<std::uint8_t> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// RFC 4648 section 10.
TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    const std::vector<std::pair<std::string, std::string>> vectors{
        {"", ""},           {"f", "Zg=="},        {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(plain), encoded);
        EXPECT_EQ(Base64::Decode(encoded), BytesOf(plain)) << encoded;
    }
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
}

TEST(Base64Test, DecodeRejectsNonCanonicalText) {
    for (const char* text : {"Zg", "Zg=", "Zm9", "Z===", "====", "Zg==Zg==", "Zm=v", "Zm9v\n", " Zm9v", "Zm9-", "Zh==",
                             "Zm9=" /* unused bits set */}) {
        EXPECT_FALSE(Base64::Decode(text).has_value()) << text;
    }
}

// Long texts are decoded many characters at a time; every byte value at every place of such a text
// (whole wide blocks, the groups after them, the padded end) is decoded or refused as one
// character at a time would: a text that decodes is what Encode makes of the result.
TEST(Base64Test, LongTextsDecodeOrFailByEveryCharacter) {
    std::mt19937 random(7);
    std::vector<std::uint8_t> bytes(100);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    const std::string valid = Base64::Encode(bytes);
    ASSERT_EQ(valid.size(), 136u);
    ASSERT_EQ(Base64::Decode(valid), bytes);
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t at = 0; at + 4 < valid.size(); ++at) {
        for (int value = 0; value < 256; ++value) {
            std::string text = valid;
            text[at] = static_cast<char>(value);
            const auto decoded = Base64::DecodeText(text);
            if (alphabet.find(static_cast<char>(value)) == std::string::npos) {
                EXPECT_FALSE(decoded.has_value()) << "byte " << value << " at " << at;
            } else {
                ASSERT_TRUE(decoded.has_value()) << "byte " << value << " at " << at;
                EXPECT_EQ(Base64::Encode(*decoded), text) << "byte " << value << " at " << at;
            }
        }
    }
    for (std::size_t length = 0; length < 300; ++length) {
        std::vector<std::uint8_t> some(length);
        for (auto& byte : some) byte = static_cast<std::uint8_t>(random());
        EXPECT_EQ(Base64::Decode(Base64::Encode(some)), some) << length;
        const auto text = Base64::DecodeText(Base64::Encode(some));
        ASSERT_TRUE(text.has_value());
        EXPECT_GE(text->capacity() - text->size(), Base64::SparePastEnd) << "room for wide reads past the end";
    }
}

}  // namespace
}  // namespace engine
