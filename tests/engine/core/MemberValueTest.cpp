/*
 * Checks the conversion of loosely typed values and their formatting through a composite format
 * string with one argument. Both functions return an optional and report the reason for a failure
 * through an error string. The tables therefore come in pairs, one of inputs that must succeed
 * with an exact result and one of inputs that must be refused with a message.
 */
#include "engine/core/MemberValue.hpp"

#include <gtest/gtest.h>

#include "engine/core/CompositeFormat.hpp"

namespace engine {
namespace {

TEST(MemberValueTest, ConvertsBetweenNumbersTextsBooleansAndColors) {
    struct Case {
        MemberValue from;
        ValueType to;
        MemberValue expected;
    };
    // The half in 2.5 goes up to 3, which neither truncation nor rounding half to even would give.
    // Texts may have spaces around a number, a color without alpha digits gets full alpha, and a
    // color's text includes its alpha. An empty value turns into an empty text or zero instead of
    // failing.
    const Case cases[] = {
        {2.5, ValueType::String, std::string("2.5")},
        {7LL, ValueType::Float, 7.0},
        {2.5, ValueType::Int, 3LL},
        {std::string(" 0.25 "), ValueType::Float, 0.25},
        {std::string("12"), ValueType::Int, 12LL},
        {true, ValueType::Float, 1.0},
        {0.0, ValueType::Boolean, false},
        {3LL, ValueType::Boolean, true},
        {std::string("True"), ValueType::Boolean, true},
        {std::string("0"), ValueType::Boolean, false},
        {false, ValueType::String, std::string("false")},
        {std::string("#FF8800"), ValueType::Color, Color::FromHex(0xFF8800)},
        {std::string("#FF880080"), ValueType::Color, Color::FromHex(0xFF8800, 0x80)},
        {Color::FromHex(0x4FC3F7), ValueType::String, std::string("#4FC3F7FF")},
        {std::monostate{}, ValueType::String, std::string()},
        {std::monostate{}, ValueType::Float, 0.0},
    };
    for (const Case& c : cases) {
        std::optional<MemberValue> converted = ConvertValue(c.from, c.to);
        // The assertion stops the test before the next line would dereference an empty optional.
        ASSERT_TRUE(converted) << ToText(c.from) << " to " << ValueTypeName(c.to);
        EXPECT_EQ(*converted, c.expected) << ToText(c.from) << " to " << ValueTypeName(c.to);
    }
}

TEST(MemberValueTest, AnImpossibleConversionSaysWhatAndWhy) {
    // The text 1e400 is well formed but beyond the largest double, about 1.8e308, so it is refused
    // and not turned into infinity.
    const std::pair<MemberValue, ValueType> cases[] = {
        {std::string("lots"), ValueType::Float}, {std::string("maybe"), ValueType::Boolean},
        {std::string("orange"), ValueType::Color}, {1.5, ValueType::Color},
        {Color::White(), ValueType::Boolean}, {std::string("1e400"), ValueType::Float},
    };
    for (const auto& [from, to] : cases) {
        std::string error;
        EXPECT_FALSE(ConvertValue(from, to, &error)) << ToText(from);
        // Searching backwards from position 0 can only match at the very start, so this is a test
        // for the prefix.
        EXPECT_EQ(error.rfind("cannot convert ", 0), 0u) << error;
    }
    std::string error;
    ConvertValue(std::string("lots"), ValueType::Float, &error);
    EXPECT_EQ(error, "cannot convert String \"lots\" to Float");
}

TEST(CompositeFormatTest, FormatsTheOneArgumentAsTheFormatSays) {
    struct Case {
        const char* format;
        MemberValue value;
        const char* expected;
    };
    // In the format with three braces the outer pairs are escapes: "{{" gives "{", "{0}" gives
    // "true" and "}}" gives "}". A positive width aligns to the right and a negative one to the
    // left. P0 multiplies by 100, so 0.25 becomes 25 %.
    const Case cases[] = {
        {"{0}", 0.5, "0.5"},
        {"Volume {0:F2}", 3.14159, "Volume 3.14"},
        {"{0:F0}", 6LL, "6"},
        {"{0:N1}", 1234567.26, "1,234,567.3"},
        {"{0:P0}", 0.25, "25 %"},
        {"{0:D3}", 7LL, "007"},
        {"{0:X}", 255LL, "FF"},
        {"{0:0.00}", 2.5, "2.50"},
        {"{0:#,##0}", 12345.0, "12,345"},
        {"{0:0.#}", 2.0, "2"},
        {"[{0,5}]", 42LL, "[   42]"},
        {"[{0,-4}]", std::string("ab"), "[ab  ]"},
        {"{{{0}}}", true, "{true}"},
        {"Hi {0}!", std::string("Mia"), "Hi Mia!"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<std::string> text = FormatComposite(c.format, c.value, error);
        ASSERT_TRUE(text) << c.format << ": " << error;
        EXPECT_EQ(*text, c.expected) << c.format;
    }
}

TEST(CompositeFormatTest, AMalformedFormatIsAnError) {
    // Index 1 fails because there is a single argument, and D2 fails because 1.5 is not an
    // integer; the same specifier accepts 7 in the table above.
    for (const char* format : {"{0", "{1}", "{0:Q}", "}", "{x}", "{0,}", "{0:D2}"}) {
        std::string error;
        EXPECT_FALSE(FormatComposite(format, 1.5, error)) << format;
        EXPECT_FALSE(error.empty()) << format;
    }
}

}  // namespace
}  // namespace engine
