#include <gtest/gtest.h>

#include <string>

#include "app/catalogue/JsonReader.hpp"
#include "app/core/DocumentLimits.hpp"

using namespace wobblo;
using Json = nlohmann::ordered_json;

namespace {

// Equal values can still differ in type (an unsigned 5 equals a signed 5), and the tree is written
// back, so the types must match node for node.
bool SameTypes(const Json& a, const Json& b) {
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!SameTypes(a[i], b[i])) return false;
    }
    if (a.is_object()) {
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
            if (!SameTypes(*x, *y)) return false;
    }
    return true;
}

TEST(CatalogueJsonReader, ReadsWhatNlohmannReads) {
    const std::string cases[] = {
        R"({"b": {"c": [1, {"d": null}], "e": true}, "a": [], "f": {}})",
        R"(["\u00e9\ud83d\ude00", "é", "\"\\\/\b\f\n\r\t", "\u0000x"])",
        R"([0, -1, 9223372036854775807, 9223372036854775808, 18446744073709551615, -9223372036854775808])",
        R"([18446744073709551616, -9223372036854775809, 123456789012345678901234567890])",
        R"([1.5, -0.0, 1e2, 1E-2, 2.2250738585072011e-308, 1e-400, -1e-400, 0e1000, 1.7976931348623157e308])",
        R"({"a": -0, "b": [ -0 ], "c": -0.5, "d": 1e-0})",
        R"({"Name": "page.10-0", "UID": "-0"})",
        R"({"a": 1, "b": 2, "a": {"c": 3}})",
        "\xEF\xBB\xBF{\"a\": 1}",
        std::string("{}\0x", 4),
        "",
        "not json",
        R"({"a": 1,})",
        "[1] x",
        "[1e400]",
        R"(["\ud800"])",
        "[\"\xff\"]",
        R"({"a" 1})",
        "[01]",
        "\xEF\xBB",
    };
    for (const std::string& text : cases) {
        const Json expected = Json::parse(text, nullptr, false);
        const Json read = ParseOrderedJson(text);
        ASSERT_EQ(read.is_discarded(), expected.is_discarded()) << text;
        // Read where it lies, with bytes after it that would change the document if they counted.
        const std::string buffer = text + std::string(64, '"');
        const std::optional<SharedJson> inPlace = ReadSharedJson(std::string_view(buffer.data(), text.size()), 64);
        ASSERT_EQ(inPlace.has_value(), !expected.is_discarded()) << text;
        if (expected.is_discarded()) continue;
        EXPECT_EQ(read.dump(), expected.dump()) << text;
        EXPECT_TRUE(SameTypes(read, expected)) << text;
        EXPECT_EQ(inPlace->Get().dump(), expected.dump()) << text;
        EXPECT_TRUE(SameTypes(inPlace->Get(), expected)) << text;
    }
}

// Long texts are searched for "-0" many bytes at a time: wherever the token falls in such a text,
// in a string or as a number, the tree has nlohmann's types.
TEST(CatalogueJsonReader, FindsNegativeZeroAnywhereInALongText) {
    for (std::size_t pad = 0; pad < 80; ++pad) {
        for (const char* tail : {R"([-0])", R"("x-0")", R"([1,-0.5,"-0-"])", R"({"-0":-0})"}) {
            const std::string text = R"({"p":")" + std::string(pad, 'x') + R"(-1","a":)" + tail + R"(,"z":")" +
                                     std::string(40, 'y') + R"("})";
            const Json expected = Json::parse(text);
            const Json read = ParseOrderedJson(text);
            EXPECT_EQ(read.dump(), expected.dump()) << text;
            EXPECT_TRUE(SameTypes(read, expected)) << text;
            const std::optional<SharedJson> shared = ReadSharedJson(text);
            ASSERT_TRUE(shared.has_value()) << text;
            EXPECT_TRUE(SameTypes(shared->Get(), expected)) << text;
        }
    }
}

TEST(CatalogueJsonReader, RefusesTextNestedDeeperThanTheDocumentLimit) {
    const auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    const int limit = wobblo::DocumentLimits::MaxDepth;
    EXPECT_EQ(ParseOrderedJson(nested(limit)).dump(), Json::parse(nested(limit)).dump());
    EXPECT_TRUE(ParseOrderedJson(nested(limit + 1)).is_discarded());
    // Past simdjson's own limit nlohmann would build the tree, and copying it would overflow the stack.
    EXPECT_TRUE(ParseOrderedJson(nested(100000)).is_discarded());
}

// A stored catalogue that is read as JSON skips the document checks: every text the reader takes
// must be one the checks accept as it is. The table sits at the edges: nesting at the limit and
// one past it, brackets in strings, UTF-8 that is overlong, a surrogate, past U+10FFFF or cut
// short, and texts that only the fallback reader takes.
TEST(CatalogueJsonReader, TextsItTakesPassTheDocumentChecksUnchanged) {
    const int limit = DocumentLimits::MaxDepth;
    const auto arrays = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    const auto objects = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += "{\"a\":";
        return text + "1" + std::string(levels, '}');
    };
    struct Case {
        std::string text;
        bool taken;
    };
    const Case cases[] = {
        {arrays(limit), true},
        {arrays(limit + 1), false},
        {objects(limit - 1), true},
        {objects(limit + 1), false},
        {"{\"a\":\"" + std::string(200, '[') + "\"}", true},
        {"{\"a\":[-0," + arrays(limit - 2) + "]}", true},
        {"{\"a\":[-0," + arrays(limit - 1) + "]}", false},
        {"{\"a\":[123456789012345678901234567890," + arrays(limit - 2) + "]}", true},
        {"\xEF\xBB\xBF{\"a\":\"\xC3\xA9\xF0\x9F\x8E\xA8\"}", true},
        {"{\"a\":\"\xC0\x80\"}", false},
        {"{\"a\":\"\xED\xA0\x80\"}", false},
        {"{\"a\":\"\xF4\x90\x80\x80\"}", false},
        {"{\"a\":\"\xE2\x82\"}", false},
        {"{\"a\":\"\xff\"}", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadSharedJson(c.text).has_value(), c.taken) << c.text;
        if (!c.taken) continue;
        std::string checked = c.text;
        const DocumentLimits::Findings findings = DocumentLimits::Inspect(checked);
        EXPECT_EQ(findings.verdict, DocumentLimits::Verdict::Accepted) << c.text;
        EXPECT_EQ(findings.replaced, 0u) << c.text;
        EXPECT_EQ(checked, c.text);
    }
}

}  // namespace
