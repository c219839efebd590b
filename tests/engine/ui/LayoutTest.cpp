/*
 * Checks where layout groups put their children and how large they make them. Panel builds a fixed
 * panel with small boxes and remembers them in children, and Place reads a box back in panel
 * coordinates. A test adds a group, sets it up, runs a frame so that the layout happens, and
 * compares rectangles; one forces the rebuild instead of running a frame. The last test calls the
 * sizing function directly and needs no engine.
 */
#include <vector>

#include "engine/ui/ContentSizeFitter.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/LayoutElement.hpp"
#include "engine/ui/UILayout.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"
#include "tests/engine/ui/UITestSupport.hpp"

namespace {

using engine::Rect;
using engine::Vector2;

class LayoutTest : public testsupport::UITest {
protected:
    // A 400 x 300 panel with its bottom-left corner at (100, 100) and `count` 60 x 40 children.
    engine::SceneObject* Panel(int count) {
        engine::SceneObject* panel = Box("Panel", nullptr, {300, 250}, {400, 300}, false);
        // Boxes are added to the list, never replaced, so a test that builds several panels must
        // clear it in between.
        for (int i = 0; i < count; ++i) children.push_back(Box("Child" + std::to_string(i), panel, {0, 0}, {60, 40}));
        return panel;
    }
    // A child's rectangle relative to the panel's top-left corner, y down.
    Rect Place(int index) {
        const Rect r = children[static_cast<std::size_t>(index)]->GetComponent<engine::RectTransform>()->GetWorldRect();
        // World y points up and the panel's top edge is at 100 + 300 = 400. A box at world (110,
        // 330) with a height of 40 has its top at 370 and comes out as (10, 30). The constants fit
        // only a panel of this place and size.
        return {r.x - 100, 400 - r.yMax(), r.width, r.height};
    }

    std::vector<engine::SceneObject*> children;
};

TEST_F(LayoutTest, LinearGroupsLineChildrenUpInsideThePadding) {
    struct Case {
        bool vertical;
        engine::TextAnchor alignment;
        Rect first, second;
    };
    using engine::TextAnchor;
    // The padding is left 10, right 20, top 30, bottom 40. Lower right: x = 400 - 20 - 60 = 320,
    // and the column of 40 + 5 + 40 = 85 ends at 300 - 40 = 260, so it starts at 175. Middle
    // centre: the row is 125 wide in 370 px of room, so x = 10 + 122.5; y = 30 + (230 - 40) / 2 =
    // 125.
    const Case cases[] = {
        {true, TextAnchor::UpperLeft, {10, 30, 60, 40}, {10, 75, 60, 40}},
        {true, TextAnchor::LowerRight, {320, 175, 60, 40}, {320, 220, 60, 40}},
        {false, TextAnchor::UpperLeft, {10, 30, 60, 40}, {75, 30, 60, 40}},
        {false, TextAnchor::MiddleCenter, {132.5f, 125, 60, 40}, {197.5f, 125, 60, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        engine::SceneObject* panel = Panel(2);
        engine::HorizontalOrVerticalLayoutGroup* group = nullptr;
        if (c.vertical) {
            group = panel->AddComponent<engine::VerticalLayoutGroup>();
        } else {
            group = panel->AddComponent<engine::HorizontalLayoutGroup>();
        }
        group->padding = {10, 20, 30, 40};
        group->spacing = 5;
        group->childAlignment = c.alignment;
        // With expansion off, the spare room stays outside the children and the alignment decides
        // where it goes.
        group->childForceExpandWidth = group->childForceExpandHeight = false;
        engine.RunFrame();
        EXPECT_EQ(Place(0), c.first);
        EXPECT_EQ(Place(1), c.second);
        engine::DestroyImmediate(panel);
        // The list would otherwise still hold the destroyed boxes, and Place(0) would read one of
        // them.
        children.clear();
    }
}

TEST_F(LayoutTest, ControlledChildrenShareTheRoomByTheirLayoutSizes) {
    engine::SceneObject* panel = Panel(3);
    auto* group = panel->AddComponent<engine::HorizontalLayoutGroup>();
    group->spacing = 10;
    group->childControlWidth = group->childControlHeight = true;
    // Child 0 has no flexible width, so without expansion it stays at its preferred 100.
    group->childForceExpandWidth = false;
    children[0]->AddComponent<engine::LayoutElement>()->preferredWidth = 100;
    children[1]->AddComponent<engine::LayoutElement>()->flexibleWidth = 1;
    children[2]->AddComponent<engine::LayoutElement>()->flexibleWidth = 3;
    engine.RunFrame();
    // 400 - 100 - 2 * 10 = 280 spare, shared 1 : 3; heights fill the panel.
    EXPECT_EQ(Place(0), (Rect{0, 0, 100, 300}));
    EXPECT_EQ(Place(1), (Rect{110, 0, 70, 300}));
    EXPECT_EQ(Place(2), (Rect{190, 0, 210, 300}));
}

TEST_F(LayoutTest, OnlyActiveChildrenThatTakePartAreArranged) {
    engine::SceneObject* panel = Panel(4);
    auto* group = panel->AddComponent<engine::VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    children[1]->SetActive(false);
    children[2]->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
    children[2]->GetComponent<engine::RectTransform>()->anchoredPosition = {333, 222};
    engine.RunFrame();
    EXPECT_EQ(Place(0).y, 0);
    // Child 3 follows directly on child 0: the inactive and the ignored child take no room between
    // them.
    EXPECT_EQ(Place(3).y, 40);
    // A position set by hand must survive the layout when the child is left out of it.
    EXPECT_EQ(children[2]->GetComponent<engine::RectTransform>()->anchoredPosition, (Vector2{333, 222}));
}

TEST_F(LayoutTest, ADisabledGroupLeavesItsChildrenWhereTheyAre) {
    engine::SceneObject* panel = Panel(2);
    auto* group = panel->AddComponent<engine::VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    engine.RunFrame();
    const Rect placed = Place(1);
    group->SetEnabled(false);
    // If the group still worked, the next frame would put the child back and undo these 50 px.
    children[1]->GetComponent<engine::RectTransform>()->anchoredPosition += Vector2{50, 0};
    engine.RunFrame();
    EXPECT_EQ(Place(1).x, placed.x + 50);
    EXPECT_EQ(Place(1).y, placed.y);
}

TEST_F(LayoutTest, GridsFillLinesFromTheirStartCorner) {
    using Grid = engine::GridLayoutGroup;
    struct Case {
        const char* name;
        Grid::Corner corner;
        Grid::Axis axis;
        Grid::Constraint constraint;
        int count;
        // Top-left corners of the cells of children 0, 1 and the last one.
        Vector2 first, second, last;
    };
    // Cells of 60 x 40 with gaps of 10 repeat every 70 px across and 50 px down. Seven children in
    // three columns fill three rows, so the last is alone in row three, or heads column three when
    // filling by columns. Two rows need four columns, which puts the last in row two, column
    // three. With no constraint, (400 + 10) / 70 lets five columns fit, and the last comes second
    // in row two.
    const Case cases[] = {
        {"three columns, by rows", Grid::Corner::UpperLeft, Grid::Axis::Horizontal, Grid::Constraint::FixedColumnCount, 7,
         {0, 0}, {70, 0}, {0, 100}},
        {"three columns, by columns", Grid::Corner::UpperLeft, Grid::Axis::Vertical, Grid::Constraint::FixedColumnCount, 7,
         {0, 0}, {0, 50}, {140, 0}},
        {"from the upper right", Grid::Corner::UpperRight, Grid::Axis::Horizontal, Grid::Constraint::FixedColumnCount, 7,
         {140, 0}, {70, 0}, {140, 100}},
        {"two rows", Grid::Corner::UpperLeft, Grid::Axis::Horizontal, Grid::Constraint::FixedRowCount, 7,
         {0, 0}, {70, 0}, {140, 50}},
        {"as many as fit", Grid::Corner::UpperLeft, Grid::Axis::Horizontal, Grid::Constraint::Flexible, 7,
         {0, 0}, {70, 0}, {70, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject* panel = Panel(c.count);
        auto* grid = panel->AddComponent<Grid>();
        grid->cellSize = {60, 40};
        grid->spacing = {10, 10};
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->constraint = c.constraint;
        // The flexible case gets 3 as well, but its expected cells show that the number plays no
        // part there.
        grid->constraintCount = c.constraint == Grid::Constraint::FixedRowCount ? 2 : 3;
        engine.RunFrame();
        auto corner = [&](int i) { return Vector2{Place(i).x, Place(i).y}; };
        EXPECT_EQ(corner(0), c.first);
        EXPECT_EQ(corner(1), c.second);
        EXPECT_EQ(corner(c.count - 1), c.last);
        EXPECT_EQ(Place(0).Size(), (Vector2{60, 40}));
        engine::DestroyImmediate(panel);
        children.clear();
    }
}

TEST_F(LayoutTest, AFitterTakesThePreferredSizeOfItsGroup) {
    engine::SceneObject* panel = Panel(5);
    auto* group = panel->AddComponent<engine::VerticalLayoutGroup>();
    group->padding = {0, 0, 8, 12};
    group->spacing = 4;
    auto* fitter = panel->AddComponent<engine::ContentSizeFitter>();
    fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    engine.RunFrame();
    // Top padding, five children, the four gaps between them and bottom padding make 236.
    EXPECT_EQ(panel->GetComponent<engine::RectTransform>()->GetSize().y, 8 + 5 * 40 + 4 * 4 + 12);
    // No horizontal fit is set, so the width stays as built.
    EXPECT_EQ(panel->GetComponent<engine::RectTransform>()->GetSize().x, 400);
}

TEST_F(LayoutTest, AForcedRebuildPlacesChildrenAtOnce) {
    engine::SceneObject* panel = Panel(0);
    engine.RunFrame();
    auto* group = panel->AddComponent<engine::VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    for (int i = 0; i < 3; ++i) children.push_back(Box("Late" + std::to_string(i), panel, {0, 0}, {60, 40}));
    // No frame runs after the group and its children are added, so the places below come from this
    // call alone.
    engine::UILayout::ForceRebuild(*panel->GetComponent<engine::RectTransform>());
    EXPECT_EQ(Place(2), (Rect{0, 80, 60, 40}));
}

TEST(LinearLayout, SizesMoveFromMinimumToPreferredTogether) {
    // The sizes are minimum, preferred and flexible. With 60 px to share, (60 - 30) / (90 - 30) =
    // 0.5, so the children get 10 + 0.5 * 20 = 20 and 20 + 0.5 * 40 = 40, the second starting
    // where the first ends.
    const engine::LayoutChildSize children[] = {{10, 30, 0}, {20, 60, 0}};
    // Half of the way from the minimum total (30) to the preferred total (90).
    const auto slots = engine::LayoutAlongAxis(children, 60, 0, 0, 0, 0);
    EXPECT_EQ(slots[0].size, 20);
    EXPECT_EQ(slots[1].position, 20);
    EXPECT_EQ(slots[1].size, 40);
}

}  // namespace
