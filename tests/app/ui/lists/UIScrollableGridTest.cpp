/*
 * Tests that a scrolling grid keeps a small set of cells and reuses them a whole line at a time,
 * on either axis. The fixture builds the grid, fills it and notes where element 0 was laid out;
 * the tests then fling the content and work out from that slot where each cell must be. Other
 * tests check how the line length is chosen and that a content without a grid layout is refused.
 */
#include "app/ui/lists/UIScrollableGrid.hpp"

#include <gtest/gtest.h>

#include "app/ui/lists/ListTestSupport.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"

using namespace engine;
using namespace wobblo;

namespace {

constexpr float Pitch = 100;

// Cells of 100 by 100 in a view three cells across and two along the scroll axis; with a buffer of
// one line, three lines of three cells exist.
class UIScrollableGridTest : public testsupport::ListTest, public testing::WithParamInterface<bool> {
protected:
    UIScrollableGrid* Make(bool vertical, GridLayoutGroup::Constraint constraint = GridLayoutGroup::Constraint::Flexible,
                           int constraintCount = 0) {
        _vertical = vertical;
        const Vector2 view = vertical ? Vector2{300, 200} : Vector2{200, 300};
        UIScrollableGrid* grid = MakeList<UIScrollableGrid>(vertical, view, {Pitch, Pitch}, [&](SceneObject& c) {
            auto* layout = c.AddComponent<GridLayoutGroup>();
            layout->cellSize = {Pitch, Pitch};
            layout->constraint = constraint;
            layout->constraintCount = constraintCount;
        });
        grid->_cellBuffer = 1;
        return grid;
    }

    UIScrollableGrid* MakeFilled(bool vertical, int n) {
        UIScrollableGrid* grid = Make(vertical);
        grid->SetData(Elements(n));
        EXPECT_TRUE(grid->Initialize());
        // The layout has to place the cells before _slot0 is read, since every later position is
        // measured from it.
        engine.RunFrame();
        _slot0 = grid->GetContents().front()->anchoredPosition;
        return grid;
    }

    // Higher indices come into view when the content moves up (y is up) or to the left.
    Vector2 Forwards(float speed) const { return _vertical ? Vector2{0, speed} : Vector2{-speed, 0}; }

    // Cell i sits in line i / L at place i % L, whatever line it was recycled from.
    void ExpectCellsInTheirSlots(UIScrollableGrid& grid) {
        const int line = grid.LineLength();
        for (const auto& cell : grid.GetContents()) {
            const int i = IndexFromName(cell->GetName());
            const float along = Pitch * static_cast<float>(i / line);
            const float across = Pitch * static_cast<float>(i % line);
            const Vector2 expected = _vertical ? _slot0 + Vector2{across, -along} : _slot0 + Vector2{along, -across};
            EXPECT_EQ(cell->anchoredPosition, expected) << "cell " << i;
        }
    }

    static std::vector<bool> Active(const UIScrollable& grid) {
        std::vector<bool> active;
        for (const auto& cell : grid.GetContents()) active.push_back(cell->GetSceneObject().IsActiveSelf());
        return active;
    }

    bool _vertical = true;
    Vector2 _slot0;
};

TEST_P(UIScrollableGridTest, TheLastLineHidesCellsPastTheEndAndShowsThemAgainOnTheWayBack) {
    UIScrollableGrid* grid = MakeFilled(GetParam(), 10);
    // Ten elements in lines of three need four lines, the last one holding element 9 alone.
    EXPECT_FLOAT_EQ(GetParam() ? content->GetSize().y : content->GetSize().x, 4 * Pitch);
    ASSERT_EQ(grid->GetContents().size(), 9u);

    Fling(Forwards(3000), 60);
    // One line was recycled: cells 0 to 2 became 9 to 11. Names run on past the last element, so
    // 10 and 11 exist but are inactive.
    EXPECT_EQ(Indices(*grid), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(Active(*grid), (std::vector<bool>{true, true, true, true, true, true, true, false, false}));
    ExpectCellsInTheirSlots(*grid);
    EXPECT_EQ(bound.back().index, 9) << "cells past the end are never bound";

    Fling(Forwards(-3000), 60);
    EXPECT_EQ(Indices(*grid), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Active(*grid), std::vector<bool>(9, true));
    ExpectCellsInTheirSlots(*grid);
}

TEST_P(UIScrollableGridTest, ALongGridRecyclesWholeLinesWithinTheBounds) {
    UIScrollableGrid* grid = MakeFilled(GetParam(), 300);
    // 300 elements make 100 lines, or 10000 pixels, of which 9800 can be scrolled; 400 frames at
    // 50 pixels each are more than enough, and the clamped view stops at the end.
    Fling(Forwards(3000), 400);
    EXPECT_EQ(Indices(*grid).back(), 299);
    // Still the first nine objects: lines are moved, not made anew.
    EXPECT_EQ(content->GetSceneObject().GetChildCount(), 9u);
    ExpectCellsInTheirSlots(*grid);
    Fling(Forwards(-3000), 400);
    EXPECT_EQ(Indices(*grid).front(), 0);
    ExpectCellsInTheirSlots(*grid);
}

INSTANTIATE_TEST_SUITE_P(Axes, UIScrollableGridTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& axis) { return axis.param ? "Vertical" : "Horizontal"; });

// The axis comes from the case table, because GetParam can't be used in a test that isn't
// parameterised.
TEST_F(UIScrollableGridTest, AFixedCountOnTheCrossAxisWinsOverTheWidth) {
    struct Case {
        bool vertical;
        GridLayoutGroup::Constraint constraint;
        int columns, rows;
    } cases[] = {
        {true, GridLayoutGroup::Constraint::FixedColumnCount, 4, 2},
        {true, GridLayoutGroup::Constraint::FixedRowCount, 3, 2},
        {false, GridLayoutGroup::Constraint::FixedRowCount, 2, 4},
    };
    // The count of 4 applies only if it fixes the axis across the scrolling. A fixed row count on
    // a vertical grid is passed over, and the 300 pixel width gives 3 columns.
    for (const Case& c : cases) {
        UIScrollableGrid* grid = Make(c.vertical, c.constraint, 4);
        grid->SetData(Elements(50));
        grid->Initialize();
        EXPECT_EQ(grid->GetNumberOfColumns(), c.columns);
        EXPECT_EQ(grid->GetNumberOfRows(), c.rows);
        // Two lines fit along the scroll axis and one is the buffer, so lines of 4 give 4 * (1 +
        // 2) = 12 cells.
        EXPECT_EQ(grid->GetContents().size(), static_cast<std::size_t>(grid->LineLength() * (1 + (c.vertical ? c.rows : c.columns))));
        Destroy(root);
        engine.RunFrame();
    }
}

TEST_F(UIScrollableGridTest, AContentWithoutAGridIsLogged) {
    // A layout group of another kind is present, so it is the lack of a grid that makes Initialize
    // fail.
    auto* grid = MakeList<UIScrollableGrid>(true, {300, 200}, {Pitch, Pitch},
                                            [](SceneObject& c) { c.AddComponent<VerticalLayoutGroup>(); });
    grid->SetData(Elements(10));
    EXPECT_FALSE(grid->Initialize());
    EXPECT_EQ(CountLog("Grid Layout Group Not Set"), 1);
    EXPECT_TRUE(grid->GetContents().empty());
}

}  // namespace
