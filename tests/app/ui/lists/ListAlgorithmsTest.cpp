/*
 * Checks the calculations behind the recycling lists with tables of inputs and expected results,
 * without running an engine. They cover the steps such a list needs: turning a scroll velocity
 * into a direction, measuring how many elements fit, finding the content length, and deciding
 * which element to reuse and for which index. Most of the rows sit on a boundary, such as touching
 * edges, the first or last index or an empty list.
 */
#include "app/ui/lists/ListAlgorithms.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace wobblo;

namespace {

// Positive x or negative y means lower indices. At (-1, -1) the axes disagree, x asking for higher
// and y for lower, and lower wins. A velocity of zero keeps the current direction.
TEST(ListAlgorithmsTest, DirectionFollowsTheVelocityWithLowerIndicesWinningADiagonal) {
    struct Case {
        Vector2 velocity;
        int current, expected;
    } cases[] = {
        {{1, 1}, 0, TowardsLowerIndices},
        {{-1, 0}, 0, TowardsHigherIndices},
        {{0, 5}, TowardsLowerIndices, TowardsHigherIndices},
        {{0, -5}, TowardsHigherIndices, TowardsLowerIndices},
        {{3, 0}, 0, TowardsLowerIndices},
        {{-1, -1}, 0, TowardsLowerIndices},
        {{0, 0}, TowardsHigherIndices, TowardsHigherIndices},
        {{0, 0}, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DirectionFromVelocity(c.velocity, c.current), c.expected) << c.velocity.x << ", " << c.velocity.y;
}

// The whole text has to be a number, with a sign allowed: "12x" gives 0, not 12. A value too large
// for an int also gives 0, so the result does not tell a bad name from a cell named "0".
TEST(ListAlgorithmsTest, ANameThatIsNotADecimalNumberReadsAsZero) {
    struct Case {
        const char* name;
        int index;
    } cases[] = {{"0", 0}, {"42", 42}, {"+7", 7}, {"-3", -3}, {"", 0}, {"Cell", 0}, {"12x", 0}, {"99999999999", 0}};
    for (const Case& c : cases) EXPECT_EQ(IndexFromName(c.name), c.index) << '"' << c.name << '"';
}

// The view runs from -100 to 100 on both axes and its edges belong to it: a box starting at 100 is
// visible, one starting at 100.5 is not.
TEST(ListAlgorithmsTest, ABoxTouchingTheViewportCountsAsVisible) {
    const Rect view{-100, -100, 200, 200};
    struct Case {
        Rect box;
        bool visible;
    } cases[] = {
        {{-50, -50, 10, 10}, true},
        {{100, 0, 50, 50}, true},     // left edge on the right edge
        {{-150, 0, 50, 50}, true},    // right edge on the left edge
        {{0, 100, 50, 50}, true},     // bottom edge on the top edge
        {{0, -150, 50, 50}, true},    // top edge on the bottom edge
        {{100.5f, 0, 50, 50}, false},
        {{-150.5f, 0, 50, 50}, false},
        {{0, 100.5f, 50, 50}, false},
        {{0, -150.5f, 50, 50}, false},
        {{-500, -500, 1000, 1000}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(BoxesOverlap(view, c.box), c.visible) << c.box.x << ", " << c.box.y;
}

TEST(ListAlgorithmsTest, MeasuringCountsWhatFitsAtThePitch) {
    // Linear pitches carry the spacing and both paddings of their axis.
    const ListMetrics list = MeasureLinearList({380, 100}, 10, {5, 7, 3, 2}, {400, 600}, true);
    // Spacing is reported along the scroll axis only, although both pitches below include the 10.
    EXPECT_EQ(list.spacing, Vector2(0, 10));
    EXPECT_FLOAT_EQ(list.elementWidth, 380 + 10 + 12);
    EXPECT_FLOAT_EQ(list.elementHeight, 100 + 10 + 5);
    // 600 / 115 is about 5.2, and only whole rows count. The columns stay 0 in a vertical list.
    EXPECT_EQ(list.numberOfRows, 5);
    EXPECT_EQ(list.numberOfColumns, 0);
    EXPECT_EQ(MeasureLinearList({100, 400}, 20, {}, {600, 400}, false).spacing, Vector2(20, 0));

    using C = GridLayoutGroup::Constraint;
    // The cell pitch is 100 by 50, so a view of 350 by 230 fits 3 columns and 4 rows. The fixed
    // count of 6 replaces the columns only when a vertical grid fixes columns, and the rows only
    // when a horizontal grid fixes rows; the other combinations use what fits.
    struct Case {
        bool vertical;
        C constraint;
        int columns, rows;
    } cases[] = {
        {true, C::Flexible, 3, 4},
        {true, C::FixedColumnCount, 6, 4},
        {true, C::FixedRowCount, 3, 4},
        {false, C::FixedRowCount, 3, 6},
        {false, C::FixedColumnCount, 3, 4},
    };
    for (const Case& c : cases) {
        const ListMetrics grid = MeasureGrid({90, 40}, {10, 10}, c.constraint, 6, {350, 230}, c.vertical);
        EXPECT_FLOAT_EQ(grid.elementWidth, 100);
        EXPECT_FLOAT_EQ(grid.elementHeight, 50);
        EXPECT_EQ(grid.numberOfColumns, c.columns);
        EXPECT_EQ(grid.numberOfRows, c.rows);
    }
}

TEST(ListAlgorithmsTest, ContentLengthCoversEveryElement) {
    EXPECT_FLOAT_EQ(LinearContentLength(120, 10, 0), 0);
    // Equals 100 * (120 + 10 / 2): half of the second argument is added for each element.
    EXPECT_FLOAT_EQ(LinearContentLength(120, 10, 100), 12500);
    // Ten cells at three to a line need four lines, the last one partly filled: 4 * 50 = 200. Nine
    // cells fill three lines exactly.
    EXPECT_FLOAT_EQ(GridContentLength(50, 10, 3), 200);
    EXPECT_FLOAT_EQ(GridContentLength(50, 9, 3), 150);
    EXPECT_FLOAT_EQ(GridContentLength(50, 10, 0), 0);
}

TEST(ListAlgorithmsTest, ListRecyclingStopsAtBothEnds) {
    using M = ListRecycle::Move;
    // Going towards higher indices, a first element out of view moves to the end and takes last +
    // 1, so 10 gives 11; at 99 of 100 there is no next index and nothing moves. Towards lower
    // indices the last element takes first - 1, so 5 gives 4, and at 0 it stays.
    struct Case {
        int dir, first, last, total;
        bool firstVisible, lastVisible;
        M move;
        int index;
    } cases[] = {
        {TowardsHigherIndices, 0, 10, 100, false, true, M::FirstToEnd, 11},
        {TowardsHigherIndices, 0, 10, 100, true, true, M::None, 0},
        {TowardsHigherIndices, 89, 99, 100, false, true, M::None, 0},
        {TowardsLowerIndices, 5, 15, 100, true, false, M::LastToFront, 4},
        {TowardsLowerIndices, 0, 10, 100, true, false, M::None, 0},
        {TowardsLowerIndices, 5, 15, 100, true, true, M::None, 0},
        // Before any movement the list behaves as if going towards lower indices.
        {0, 5, 15, 100, true, false, M::LastToFront, 4},
        // A short list: next reaches the end at once and prev is below 0.
        {TowardsHigherIndices, 0, 2, 3, false, false, M::None, 0},
        {TowardsLowerIndices, 0, 2, 3, false, false, M::None, 0},
    };
    for (const Case& c : cases) {
        const ListRecycle r = DecideListRecycle(c.dir, c.first, c.last, c.total, c.firstVisible, c.lastVisible);
        EXPECT_EQ(r.move, c.move) << c.dir << " " << c.first << ".." << c.last;
        // The index has a meaning only with a move; the 0 in the rows without one is a filler.
        if (c.move != M::None) {
            EXPECT_EQ(r.index, c.index);
        }
    }
}

TEST(ListAlgorithmsTest, GridRecyclingCountsFromTheActiveCellsOfTheLines) {
    // The direction decides which active cell counts. Towards higher indices 8 gives 9, while 9
    // gives nothing because 10 is the total; towards lower ones 3 gives 2 and 0 gives nothing. If
    // the line has no active cell, counting starts at 0. A line still in view is never reused.
    struct Case {
        int dir;
        std::optional<int> lastActive, firstActive;
        bool outOfView;
        int total;
        std::optional<int> start;
    } cases[] = {
        {TowardsHigherIndices, 8, std::nullopt, true, 10, 9},
        {TowardsHigherIndices, 8, std::nullopt, false, 10, std::nullopt},
        {TowardsHigherIndices, 9, std::nullopt, true, 10, std::nullopt},
        {TowardsHigherIndices, std::nullopt, std::nullopt, true, 10, 0},
        {TowardsLowerIndices, std::nullopt, 3, true, 10, 2},
        {TowardsLowerIndices, std::nullopt, 0, true, 10, std::nullopt},
        {TowardsLowerIndices, std::nullopt, 3, false, 10, std::nullopt},
        {TowardsLowerIndices, std::nullopt, std::nullopt, true, 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideGridRecycle(c.dir, c.lastActive, c.firstActive, c.outOfView, c.total), c.start) << c.dir;
}

}  // namespace
