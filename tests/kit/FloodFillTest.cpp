/*
 * Checks the kit's flood fills and span writer on small grids whose results can be counted by
 * hand. A fill returns horizontal runs, which the tests add up, hold against column limits or lay
 * out cell by cell; FillSpans turns such runs into texture pixels.
 */
#include <gtest/gtest.h>

#include "kit/FloodFill.hpp"
#include "tests/kit/KitFixtures.hpp"

namespace {

// x1 is one past the last cell, so a run from 2 to 5 counts three.
int Count(const std::vector<kit::Span>& spans) {
    int n = 0;
    for (const auto& s : spans) n += s.x1 - s.x0;
    return n;
}

TEST(FloodFillTest, StaysOnTheSideOfTheOutlineWhereItStarts) {
    auto outline = kitfixtures::SplitOutline();
    // The third case starts on the black line itself, so nothing is filled.
    struct Case {
        int x, y, pixels, minX, maxX;
    } cases[] = {{0, 0, 15 * 16, 0, 14}, {31, 15, 15 * 16, 17, 31}, {15, 3, 0, 0, 0}};
    for (const Case& c : cases) {
        const auto spans = kit::FloodFillInsideOutline(*outline, c.x, c.y);
        EXPECT_EQ(Count(spans), c.pixels) << c.x;
        for (const auto& s : spans) {
            EXPECT_GE(s.x0, c.minX);
            EXPECT_LE(s.x1 - 1, c.maxX);
        }
    }
}

TEST(FloodFillTest, FollowsAWindingShapeBackUpAndDown) {
    // A U: open cells are the two arms and the bottom, walled elsewhere; filling from the top of one
    // arm must come down, across and up the other.
    const char* grid[] = {
        "#.###.#",
        "#.###.#",
        "#.....#",
        "#######",
    };
    auto open = [&](int x, int y) { return grid[y][x] == '.'; };
    const auto spans = kit::ScanlineFloodFill(7, 4, 1, 0, open);
    // Two rows with one cell in each arm, then five along the bottom: 4 + 5.
    EXPECT_EQ(Count(spans), 9);
    std::vector<std::string> seen(4, std::string(7, ' '));
    for (const auto& s : spans)
        for (int x = s.x0; x < s.x1; ++x) {
            EXPECT_EQ(seen[s.y][x], ' ') << "a cell is filled once";
            seen[s.y][x] = 'x';
        }
    EXPECT_EQ(seen[0][5], 'x');
}

TEST(FloodFillTest, FillSpansWritesExactlyTheRuns) {
    engine::Texture t(8, 4);
    t.Fill(engine::Color::White());
    const auto box = kit::FillSpans(t, {{1, 2, 5}, {2, 0, 1}}, kit::PackColor(10, 20, 30));
    // The box is x, y, width, height: columns 0 to 4 and rows 1 to 2 hold both runs.
    EXPECT_EQ(box, (engine::RectInt{0, 1, 5, 2}));
    EXPECT_TRUE(kitfixtures::Is(t, 2, 1, 10, 20, 30, 0));
    EXPECT_TRUE(kitfixtures::Is(t, 4, 1, 10, 20, 30, 0));
    EXPECT_TRUE(kitfixtures::Is(t, 5, 1, 255, 255, 255, 0));
    EXPECT_TRUE(kitfixtures::Is(t, 0, 2, 10, 20, 30, 0));
    EXPECT_TRUE(kitfixtures::Is(t, 1, 2, 255, 255, 255, 0));
}

}  // namespace
