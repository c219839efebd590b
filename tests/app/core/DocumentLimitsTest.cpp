/*
 * Feeds texts to DocumentLimits::Check and compares the verdict, the log and the text itself.
 * Check refuses what is over the size or depth limit and otherwise repairs bad UTF-8 in the
 * caller's string. The size limit comes from a setting, so the fixture clears the settings after
 * each test.
 */
#include <gtest/gtest.h>

#include "app/core/DocumentLimits.hpp"
#include "engine/platform/Settings.hpp"
#include "support/EngineFixture.hpp"

namespace {

using wobblo::DocumentLimits;
using Verdict = DocumentLimits::Verdict;

class DocumentLimitsTest : public testsupport::EngineTest {
protected:
    ~DocumentLimitsTest() override { engine::Settings::Clear(); }

    bool Logged(const std::string& part) const {
        for (const std::string& line : logLines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(DocumentLimitsTest, RefusesWhatIsTooLargeOrTooDeepAndSaysWhy) {
    engine::Settings::Override("max_document_bytes", "100");
    struct Case {
        const char* name;
        std::string text;
        Verdict verdict;
        const char* logged;
    };
    const Case cases[] = {
        {"small", R"({"Collections": []})", Verdict::Accepted, nullptr},
        {"one byte too many", std::string(101, ' '), Verdict::TooLarge, "101 bytes, more than the limit of 100"},
    };
    for (const Case& c : cases) {
        // Check may rewrite its argument, and the cases are constant, so it gets a copy.
        std::string text = c.text;
        EXPECT_EQ(DocumentLimits::Check(text, c.name), c.verdict) << c.name;
        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged)) << c.name;
        }
    }

    // Without the override the byte limit is back at its default, which leaves only the depth to
    // decide the next verdicts.
    engine::Settings::Clear();
    EXPECT_EQ(DocumentLimits::MaxBytes(), DocumentLimits::DefaultMaxBytes);
    // Exactly MaxDepth arrays inside each other are still accepted; the object put around them
    // below adds one level and tips the verdict.
    std::string atLimit = std::string(DocumentLimits::MaxDepth, '[') + std::string(DocumentLimits::MaxDepth, ']');
    EXPECT_EQ(DocumentLimits::Check(atLimit, "at the limit"), Verdict::Accepted);
    std::string deeper = "{\"a\":" + atLimit + "}";
    EXPECT_EQ(DocumentLimits::Check(deeper, "https://content.example.org/c.json"), Verdict::TooDeep);
    EXPECT_TRUE(Logged("Refused https://content.example.org/c.json: nested deeper than 64 levels"));
}

TEST_F(DocumentLimitsTest, MendsBadBytesInPlaceAndNamesTheDocument) {
    std::string text = "{\"Name\": \"Ani\xff\xfemals\"}";
    EXPECT_EQ(DocumentLimits::Check(text, "https://content.example.org/ColoringBook.json"), Verdict::Accepted);
    // Each bad byte becomes U+FFFD, which takes three bytes in UTF-8, so two replacements make the
    // text four bytes longer.
    EXPECT_EQ(text, "{\"Name\": \"Ani\xEF\xBF\xBD\xEF\xBF\xBDmals\"}");
    EXPECT_TRUE(Logged("https://content.example.org/ColoringBook.json is not valid UTF-8: 2 bad sequences replaced"));

    // The message about the bad bytes must go first, or the check for an empty log would fail.
    logLines.clear();
    std::string clean = "{\"Name\": \"B\xC3\xA4r\"}";
    EXPECT_EQ(DocumentLimits::Check(clean, "clean"), Verdict::Accepted);
    EXPECT_TRUE(logLines.empty()) << "well-formed text is neither changed nor reported";
}

}  // namespace
