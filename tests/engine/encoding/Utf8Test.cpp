/*
 * Checks the repair of broken UTF-8 and the limit on JSON nesting depth. Both use tables of named
 * cases, run as parameterized tests. The depth check is also compared with a simple reference scan
 * over pseudo-random texts, so that a result which depends on where a bracket or quote falls would
 * show up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/encoding/JsonDepth.hpp"
#include "engine/encoding/Utf8.hpp"

namespace {

// U+FFFD, the replacement character, in its three UTF-8 bytes.
const std::string kFffd = "\xEF\xBF\xBD";

struct RepairCase {
    const char* name;
    std::string input;
    std::string repaired;
    std::size_t replacements;
};

class Utf8Repair : public ::testing::TestWithParam<RepairCase> {};

TEST_P(Utf8Repair, ReplacesEachBadSubpartAndKeepsTheRest) {
    const RepairCase& c = GetParam();
    // RepairUtf8 changes its argument, so it works on a copy and the untouched input can still be
    // tested below.
    std::string text = c.input;
    EXPECT_EQ(engine::RepairUtf8(text), c.replacements);
    EXPECT_EQ(text, c.repaired);
    EXPECT_TRUE(engine::IsValidUtf8(text));
    // Input counts as valid exactly when the repair had nothing to replace.
    EXPECT_EQ(engine::IsValidUtf8(c.input), c.replacements == 0);
}

// A bad sequence is replaced once for each subpart that could not begin a valid character. After
// ED no byte from A0 up is allowed, so the surrogate ED A0 80 breaks into three replacements. The
// case names become part of the test names, so they must be unique and consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Repair,
    ::testing::Values(RepairCase{"ascii", "Kitty Cat", "Kitty Cat", 0},
                      RepairCase{"accents", "B\xC3\xA4r caf\xC3\xA9 \xF0\x9F\x90\xB1", "B\xC3\xA4r caf\xC3\xA9 \xF0\x9F\x90\xB1", 0},
                      RepairCase{"byteOrderMarkOfUtf16", "\xFF\xFE" "Cat", kFffd + kFffd + "Cat", 2},
                      RepairCase{"cutAtTheEnd", "Caf\xC3", "Caf" + kFffd, 1},
                      // A truncated three-byte sequence is one bad subpart, and the next letter survives.
                      RepairCase{"truncatedInTheMiddle", "a\xE2\x82z", "a" + kFffd + "z", 1},
                      RepairCase{"overlongSlash", "\xC0\xAF", kFffd + kFffd, 2},
                      RepairCase{"surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd, 3},
                      RepairCase{"pastTheLastCodePoint", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd, 4},
                      RepairCase{"loneContinuation", "x\x80y", "x" + kFffd + "y", 1}),
    [](const auto& param) { return std::string(param.param.name); });

struct DepthCase {
    const char* name;
    std::string text;
    int limit;
    bool within;
};

class JsonNesting : public ::testing::TestWithParam<DepthCase> {};

TEST_P(JsonNesting, CountsBracketsOutsideStrings) {
    EXPECT_EQ(engine::JsonNestingWithin(GetParam().text, GetParam().limit), GetParam().within);
}

// The limit itself is still allowed: an array inside an object has depth 2 and passes with limit
// 2. Depth is the deepest point and not the number of brackets, so siblings do not add up.
// Unclosed input gets an answer as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonNesting,
    ::testing::Values(DepthCase{"flat", R"({"a":1,"b":[1,2]})", 2, true},
                      DepthCase{"oneTooDeep", R"({"a":[[1]]})", 2, false},
                      DepthCase{"siblingsDoNotAddUp", R"([[1],[2],[3],{"x":1}])", 2, true},
                      DepthCase{"bracketsInStringsDoNotCount", R"({"name":"[[[[{{{{"})", 1, true},
                      DepthCase{"escapedQuoteKeepsTheString", R"({"n":"a\"[[[["})", 1, true},
                      DepthCase{"deepAtTheEnd", std::string(5, '[') + std::string(5, ']'), 4, false},
                      DepthCase{"malformedStillAnswers", std::string(100000, '['), 64, false}),
    [](const auto& param) { return std::string(param.param.name); });

// The same answer as reading one byte at a time, with the brackets, quotes and backslashes at every
// place within and across the blocks the scan passes over at once.
int DeepestByteByByte(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped byte, so that an escaped quote does not end the string. After a
            // backslash at the very end the index passes the size and the loop stops.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

TEST(JsonNesting, AgreesWithAByteByByteReadingWhereverTheMarksFall) {
    // Mostly plain bytes, as in real names and addresses, and bytes near the brackets' own (';',
    // '+' and two past the ASCII range) that must not count as brackets.
    static constexpr char kAlphabet[] = "[]{}\"\\aaaaaaaaaaaaaaaa;+{\xDB\xFB";
    // The fixed seed makes every run test the same texts, and the unsigned arithmetic wraps by
    // definition.
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 4000; ++round) {
        std::string text(next() % 90, 'x');
        // The low bits of such a generator repeat quickly, the lowest one simply alternating, so
        // the shift picks from higher bits. Subtracting 1 leaves out the literal's final NUL.
        for (char& c : text) c = kAlphabet[(next() >> 8) % (sizeof kAlphabet - 1)];
        const int deepest = DeepestByteByByte(text);
        ASSERT_TRUE(engine::JsonNestingWithin(text, deepest)) << text;
        // Together with the check above this pins the exact depth: the limit passes at the deepest
        // level and fails one below. Depth 0 has no lower limit to try.
        if (deepest > 0) {
            ASSERT_FALSE(engine::JsonNestingWithin(text, deepest - 1)) << text;
        }
    }
}

}  // namespace
