/*
 * Checks how text is broken into lines, cut with an ellipsis and stepped through by character,
 * without any font. The functions under test take the measuring function as an argument, so a
 * fixed ten pixels per character makes every expected break easy to work out by hand. Two tests
 * pass a measure that also counts the bytes it is given, to hold the cost down on very long input.
 */
#include <gtest/gtest.h>

#include "engine/render/TextLayout.hpp"

using namespace engine;

namespace {

// Every character ten pixels wide, whatever its UTF-8 length.
int TenPerCharacter(std::string_view text) {
    int count = 0;
    // Counts steps and not bytes, so "é" with its two bytes is still ten wide.
    for (std::size_t i = 0; i < text.size(); i = NextCharacter(text, i)) ++count;
    return count * 10;
}

TEST(TextLayoutWrap, BreaksBetweenWordsAndInsideOverlongOnes) {
    struct Case {
        const char* text;
        // Zero means no limit: only line breaks in the text itself then split it.
        int width;
        std::vector<std::string> lines;
    };
    // A line may fill the width exactly: "a b" is 30 wide and stays whole at 30, and the space at
    // the break is dropped. A word too long for a line starts on its own line, so "go abcdefgh" at
    // 50 gives "go" first and then pieces of five.
    const Case cases[] = {
        {"hello world", 0, {"hello world"}},
        {"hello world", 110, {"hello world"}},
        {"hello world", 100, {"hello", "world"}},
        {"a b c d", 30, {"a b", "c d"}},
        {"one\ntwo three", 200, {"one", "two three"}},
        {"line\r\n\nnext", 200, {"line", "", "next"}},
        {"abcdefgh", 30, {"abc", "def", "gh"}},
        {"go abcdefgh", 50, {"go", "abcde", "fgh"}},
        {"ééééé", 20, {"éé", "éé", "é"}},
        {"🎨🎨🎨", 10, {"🎨", "🎨", "🎨"}},
        {"", 100, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapLines(c.text, c.width, TenPerCharacter), c.lines) << c.text;
}

TEST(TextLayoutWrap, StopsAtTheLineLimitHoweverLongTheText) {
    const std::string words = "ab cd ef gh ij";
    EXPECT_EQ(WrapLines(words, 20, TenPerCharacter, 2), (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(WrapLines("one\ntwo\nthree", 0, TenPerCharacter, 2), (std::vector<std::string>{"one", "two"}));

    // One word of a million characters: the few lines asked for cost a few measures of a line each.
    std::size_t measured = 0;
    auto counting = [&measured](std::string_view piece) {
        // Adds up bytes over all calls, so measuring the same long rest again and again would show
        // in the total.
        measured += piece.size();
        return TenPerCharacter(piece);
    };
    const std::string word(1000000, 'x');
    EXPECT_EQ(WrapLines(word, 50, counting, 3), (std::vector<std::string>{"xxxxx", "xxxxx", "xxxxx"}));
    EXPECT_LT(measured, 10u * word.size());
}

TEST(TextLayoutEllipsis, CutsALineThatDoesNotFitAndKeepsOneThatDoes) {
    struct Case {
        std::string line;
        int width;
        std::string fitted;
    };
    // The ellipsis takes up width too: at 50, "Kitty Cat" keeps four letters and the ellipsis
    // makes the fifth character. At 5 not even the ellipsis fits, yet it is still returned, while
    // an empty line stays empty.
    const Case cases[] = {
        {"Kitty", 50, "Kitty"},
        {"Kitty Cat", 50, "Kitt\u2026"},
        {"ééééé", 30, "éé\u2026"},
        {"🎨🎨🎨", 20, "🎨\u2026"},
        {"Cat", 5, "\u2026"},
        {"", 10, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FitWithEllipsis(c.line, c.width, TenPerCharacter), c.fitted) << c.line;
}

TEST(TextLayoutEllipsis, MeasuresOnlyWhatCanFit) {
    std::size_t measured = 0;
    auto counting = [&measured](std::string_view piece) {
        measured += piece.size();
        return TenPerCharacter(piece);
    };
    const std::string title(160 * 1024, 'W');
    // 300 holds 30 characters, which is 29 letters and the ellipsis.
    EXPECT_EQ(FitWithEllipsis(title, 300, counting), std::string(29, 'W') + "\u2026");
    EXPECT_LT(measured, 20u * 301u) << "a few measures of at most 301 characters each";
}

TEST(TextLayoutCharacters, StepsOverWholeUtf8Sequences) {
    // The four characters take 1, 2, 3 and 4 bytes, hence the starts 0, 1, 3 and 6.
    const std::string text = "aé€🎨";
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); i = NextCharacter(text, i)) starts.push_back(i);
    EXPECT_EQ(starts, (std::vector<std::size_t>{0, 1, 3, 6}));
    // The first byte announces three, but only one continuation byte follows. The literal is split
    // because an "a" straight after \x82 would be read as another hex digit.
    const std::string broken = "\xE2\x82" "a";
    EXPECT_EQ(NextCharacter(broken, 0), 2u) << "a cut-off sequence stops before the next character";
}

}  // namespace
