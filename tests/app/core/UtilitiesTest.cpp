/*
 * Checks the helpers behind content ids, checksums, stored objects and number handling with fixed
 * inputs and expected results. Ids, the MD5 checksum and byte arrays work on the serialized form
 * of a value, so a change of that format would show up in several tests at once. The number tests
 * are tables of cases around the limits of the accepted input, and they keep no state between
 * them.
 */
#include "app/core/Utilities.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace wobblo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Identifiers computed outside the program: SHA-256 over the serialized value, first 6 bytes.
TEST(UtilitiesIdTest, GenerateUniqueIdIsAFixedDecimalOfAtMost15Digits) {
    EXPECT_EQ(Utilities::GenerateUniqueId(std::string("https://example.org/zp/coloring/JSONs/Version.json")),
              "278526763177391");
    EXPECT_EQ(Utilities::GenerateUniqueId(Bytes{1, 2, 3}), "109519859315589");

    // Six bytes give at most 2^48 - 1 = 281474976710655, which has 15 digits. Hence the three
    // bounds below: length, no leading zero, and value.
    for (int i = 0; i < 200; ++i) {
        std::string id = Utilities::GenerateUniqueId("https://example.org/page/" + std::to_string(i) + ".png");
        ASSERT_FALSE(id.empty());
        EXPECT_LE(id.size(), 15u);
        EXPECT_TRUE(id == "0" || id.front() != '0') << id;
        EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
        EXPECT_LE(std::stoull(id), (1ull << 48) - 1);
    }
}

TEST(UtilitiesIdTest, GetMD5CheckSumHashesTheSerialization) {
    // The digest covers the serialized string with its framing, so it differs from the well-known
    // MD5 of the bare text "abc". The hex digits are upper case.
    EXPECT_EQ(Utilities::GetMD5CheckSum(std::string("abc")), "8C77C7DE1479E7BDBE34CACF00C2C2E2");
}

TEST(UtilitiesSerializationTest, ByteArraysRoundTripAndRejectOtherBytes) {
    EXPECT_FALSE(Utilities::ObjectToByteArray(std::nullopt).has_value());
    const std::vector<engine::NrbfValue> values{std::string("{\"a\":1}"), Bytes{0, 255}};
    for (const engine::NrbfValue& value : values) {
        auto bytes = Utilities::ObjectToByteArray(value);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(Utilities::ByteArrayToObject(*bytes), value);
    }
    EXPECT_FALSE(Utilities::ByteArrayToObject(Bytes{1, 2, 3}).has_value());

    std::string original = "colouring";
    std::string copy = Utilities::Clone(original);
    EXPECT_EQ(copy, original);
    // Equal content at another address shows that the clone has its own buffer.
    EXPECT_NE(copy.data(), original.data());
    EXPECT_EQ(Utilities::Clone(Bytes{9, 8, 7}), (Bytes{9, 8, 7}));
}

TEST(UtilitiesNumberTest, ToIntParsesOnlyWholeInt32Text) {
    // Whitespace around the number, one sign and leading zeros are accepted. Everything else gives
    // 0, including values one step outside the int range, so a caller can't tell "0" from text
    // that failed.
    const std::vector<std::pair<std::optional<std::string>, int>> cases{
        {"12", 12},
        {"  -7  ", -7},
        {"\t+3\n", 3},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"007", 7},
        {"1.5", 0},
        {"abc", 0},
        {"", 0},
        {"   ", 0},
        {"-", 0},
        {"1 2", 0},
        {"+-1", 0},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"99999999999999999999", 0},
        {std::nullopt, 0},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Utilities::ToInt(text ? std::optional<std::string_view>(*text) : std::nullopt), expected)
            << (text ? *text : "none");
    }
}

TEST(UtilitiesNumberTest, RoundToRoundsTheDoubleOfTheFloatHalfToEven) {
    struct Case {
        float value;
        int digits;
        float expected;
    };
    // 0.125 and the .5 values are exact in binary, so they are true ties and go to the even
    // neighbour: 2.5 gives 2, 1.5 gives 2, 1234.5 gives 1234.
    const std::vector<Case> cases{
        {0.125f, 2, 0.12f},
        // The float nearest to 2.345 is slightly above it.
        {2.345f, 2, 2.35f},
        {0.5f, 0, 0.0f},
        {1.5f, 0, 2.0f},
        {2.5f, 0, 2.0f},
        {-2.5f, 0, -2.0f},
        {3.14159f, 3, 3.142f},
        {-1.23456f, 4, -1.2346f},
        {1234.5f, 0, 1234.0f},
        {7.0f, 15, 7.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utilities::RoundTo(c.value, c.digits), c.expected) << c.value << " to " << c.digits;
    }
}

}  // namespace
}  // namespace wobblo
