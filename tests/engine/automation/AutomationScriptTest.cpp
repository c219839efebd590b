/*
 * Checks the parser that turns the text of an automation script into a list of typed steps. One
 * script uses the whole range of steps and its fields are read back by index; a table of bad
 * scripts then pins the exact error messages. Parse returns an empty result on failure and puts
 * the reason in the error string passed to it.
 */
#include <gtest/gtest.h>

#include "engine/automation/AutomationScript.hpp"

using namespace engine;
using Kind = AutomationStep::Kind;

namespace {

TEST(AutomationScriptParse, ReadsEveryKindOfStep) {
    std::string error;
    auto script = AutomationScript::Parse(R"(# a comment, then a blank line

tap 100 200
tap "Play Button"
drag 10 20 300 20 0.5
drag "List" 0 -400
scroll "List" -3
key back
type "Hello \"Wobblo\""
wait 1.5
wait 3 frames
wait-for "MainMenu" 20
wait-for-text "Loading"
screenshot /tmp/shot.png
expect-visible "Dialog"
expect-no-text "Error"
tap-text "Kitty Cat"
wait-for-scene "WobbloColoring" 20
wait-for-scene "MainMenu"
)",
                                          error);
    ASSERT_TRUE(script) << error;
    const auto& s = script->steps;
    // The indices below rely on this count, so the test stops here if it is wrong. A step added in
    // the middle of the script shifts all later indices.
    ASSERT_EQ(s.size(), 17u);
    EXPECT_EQ(s[0].kind, Kind::Tap);
    EXPECT_EQ(s[0].line, 3);
    EXPECT_FALSE(s[0].byName);
    EXPECT_EQ(s[0].y, 200);
    EXPECT_TRUE(s[1].byName);
    EXPECT_EQ(s[1].target, "Play Button");
    EXPECT_EQ(s[2].x2, 300);
    EXPECT_FLOAT_EQ(s[2].seconds, 0.5f);
    EXPECT_EQ(s[3].target, "List");
    // A drag by name takes offsets, which may be negative, where a drag by position takes two
    // points.
    EXPECT_EQ(s[3].y2, -400);
    EXPECT_FLOAT_EQ(s[3].seconds, 0.3f) << "a default drag time";
    EXPECT_EQ(s[4].kind, Kind::Scroll);
    EXPECT_EQ(s[5].target, "back");
    // The escaped quotes stay inside the text and lose their backslashes.
    EXPECT_EQ(s[6].target, "Hello \"Wobblo\"");
    EXPECT_EQ(s[7].kind, Kind::WaitSeconds);
    EXPECT_EQ(s[8].kind, Kind::WaitFrames);
    EXPECT_EQ(s[8].frames, 3);
    EXPECT_FLOAT_EQ(s[9].seconds, 20);
    EXPECT_FLOAT_EQ(s[10].seconds, 10) << "a default timeout";
    EXPECT_EQ(s[11].target, "/tmp/shot.png");
    EXPECT_EQ(s[12].kind, Kind::ExpectVisible);
    EXPECT_EQ(s[13].kind, Kind::ExpectNoText);
    EXPECT_EQ(s[14].kind, Kind::TapText);
    EXPECT_EQ(s[14].target, "Kitty Cat");
    EXPECT_EQ(s[15].kind, Kind::WaitForScene);
    EXPECT_EQ(s[15].target, "WobbloColoring");
    EXPECT_FLOAT_EQ(s[15].seconds, 20);
    EXPECT_FLOAT_EQ(s[16].seconds, 10) << "a default timeout";
}

TEST(AutomationScriptParse, MalformedLinesNameTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"tap 1 2\nfly away", "line 2: unknown step 'fly'"},
        {"tap 1", "line 1: 'tap' takes 2 arguments"},
        {"tap one 2", "line 1: 'one' is not a number"},
        {"\n\ntype hello", "line 3: expected a quoted name or text, got 'hello'"},
        {"wait-for \"Menu", "line 1: unclosed quote"},
        {"drag 1 2 3", "line 1: 'drag' takes 4 to 5 arguments"},
        {"wait x frames", "line 1: 'x' is not a number"},
        {"tap-text Cat", "line 1: expected a quoted name or text, got 'Cat'"},
        {"wait-for-scene \"Menu\" soon", "line 1: 'soon' is not a number"},
    };
    for (auto [text, expected] : cases) {
        // A fresh string for each case keeps the message of one case from satisfying the next.
        std::string error;
        EXPECT_FALSE(AutomationScript::Parse(text, error)) << text;
        EXPECT_EQ(error, expected) << text;
    }
}

TEST(AutomationScriptParse, AMissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(AutomationScript::Load("/nonexistent/steps.txt", error));
    EXPECT_EQ(error, "cannot read the script /nonexistent/steps.txt");
}

}  // namespace
