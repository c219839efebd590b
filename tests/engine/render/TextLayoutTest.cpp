#include <gtest/gtest.h>

#include "engine/render/TextLayout.hpp"

using namespace engine;

namespace {

// Every character ten pixels wide, whatever its UTF-8 length.
int TenPerCharacter(std::string_view text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); i = NextCharacter(text, i)) ++count;
    return count * 10;
}

TEST(TextLayoutWrap, BreaksBetweenWordsAndInsideOverlongOnes) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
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

TEST(TextLayoutCharacters, StepsOverWholeUtf8Sequences) {
    const std::string text = "aé€🎨";
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); i = NextCharacter(text, i)) starts.push_back(i);
    EXPECT_EQ(starts, (std::vector<std::size_t>{0, 1, 3, 6}));
    const std::string broken = "\xE2\x82" "a";
    EXPECT_EQ(NextCharacter(broken, 0), 2u) << "a cut-off sequence stops before the next character";
}

}  // namespace
