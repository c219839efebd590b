/*
 * Tests a list that shows a long collection through a few cells, which it moves and binds again as
 * the content scrolls. The fixture builds a vertical or horizontal list, fills it, runs a frame
 * and records element 0's slot. Tests then fling, jump or animate the content, and the helpers
 * compare cell names, positions and recorded binder calls with what the scroll offset calls for.
 * The rest covers set-up failures, the hand-over between layout group and list, refreshing,
 * re-enabling and the typed data wrapper.
 */
#include "app/ui/lists/UIScrollable.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "app/ui/lists/ListTestSupport.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/ContentSizeFitter.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"

using namespace engine;
using namespace wobblo;

namespace {

constexpr float Pitch = 100;

struct Layout {
    float spacing = 0;
    float padding = 0;
    bool fitter = false;
};

// Cells of one pitch filling a view six pitches long: 6 fit, plus the buffer of 5.
class UIScrollableTest : public testsupport::ListTest {
protected:
    UIScrollable* Make(bool vertical, Layout layout = {}, bool withLayout = true) {
        const Vector2 view = vertical ? Vector2{400, 600} : Vector2{600, 400};
        const Vector2 cell = vertical ? Vector2{400, Pitch} : Vector2{Pitch, 400};
        _vertical = vertical;
        return MakeList<UIScrollable>(vertical, view, cell, [&](SceneObject& c) {
            if (!withLayout) return;
            // The two branches yield different pointer types, so one is cast to the shared base
            // for the conditional to compile.
            HorizontalOrVerticalLayoutGroup* group = vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(
                                                                    c.AddComponent<VerticalLayoutGroup>())
                                                              : c.AddComponent<HorizontalLayoutGroup>();
            // Forced expansion would spread the cells over any spare length, and they would no
            // longer lie one pitch apart.
            group->childForceExpandWidth = group->childForceExpandHeight = false;
            group->spacing = layout.spacing;
            group->padding = {layout.padding, layout.padding, layout.padding, layout.padding};
            if (layout.fitter) {
                auto* fitter = c.AddComponent<ContentSizeFitter>();
                fitter->verticalFit = fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
            }
        });
    }

    // The frame has to come before _slot0 is read, because the layout group must have placed the
    // cells by then. Tests that check slots rely on this value.
    UIScrollable* MakeFilled(bool vertical, int n) {
        UIScrollable* list = Make(vertical);
        list->SetData(Elements(n));
        EXPECT_TRUE(list->Initialize());
        engine.RunFrame();
        _slot0 = list->GetContents().front()->anchoredPosition;
        return list;
    }

    // Content moving so that higher indices come into view, at `speed` pixels per second.
    Vector2 Forwards(float speed) const { return _vertical ? Vector2{0, speed} : Vector2{-speed, 0}; }
    // From one element to the next: down the screen is negative y, while to the right is positive
    // x.
    Vector2 Step() const { return _vertical ? Vector2{0, -Pitch} : Vector2{Pitch, 0}; }
    // Distance scrolled from the start, positive towards higher indices on both axes; horizontally
    // the content moves left, hence the minus.
    float Scrolled() const { return _vertical ? content->anchoredPosition.y : -content->anchoredPosition.x; }

    // Every element with a pixel in the viewport has a cell.
    void ExpectViewCovered(const UIScrollable& list, int n) {
        // At an offset of 250 the view spans 250 to 850, so lo is 2 and hi is ceil(8.5) - 1 = 8.
        // The - 1 leaves out an element that starts exactly where the view ends, and the min keeps
        // hi inside the collection. Only the first and last cells are compared, so gaps between
        // them are left to ExpectConsecutive. The list must have at least one cell.
        const int lo = static_cast<int>(std::floor(Scrolled() / Pitch));
        const int hi = std::min(n - 1, static_cast<int>(std::ceil((Scrolled() + 600) / Pitch)) - 1);
        const std::vector<int> shown = Indices(list);
        EXPECT_LE(shown.front(), lo);
        EXPECT_GE(shown.back(), hi);
    }

    // The binder's last word on each cell matches the index in its name.
    void ExpectEachCellBoundToItsName(const UIScrollable& list) {
        // Calls are replayed in order and later ones overwrite earlier ones, since a recycled cell
        // is bound several times.
        std::map<SceneObject*, int> last;
        for (const Bound& b : bound) last[b.cell] = b.index;
        for (const auto& cell : list.GetContents())
            EXPECT_EQ(last[&cell->GetSceneObject()], IndexFromName(cell->GetName()));
    }

    static void ExpectConsecutive(const std::vector<int>& indices) {
        for (std::size_t i = 1; i < indices.size(); ++i) EXPECT_EQ(indices[i], indices[i - 1] + 1);
    }

    bool _vertical = true;
    Vector2 _slot0;
};

TEST_F(UIScrollableTest, InitializeMakesWhatFitsPlusTheBufferAndSizesTheContent) {
    struct Case {
        bool vertical;
        int n;
        Layout layout;
        // What fits plus five, but never more than there are elements: 3 elements get 3 cells, 100
        // get 6 + 5 = 11.
        int cells;
        // Content length along the scroll axis. With spacing and padding it is 100 * (120 + 10 /
        // 2) = 12500.
        float length;
    } cases[] = {
        {true, 0, {}, 0, 0},
        {true, 3, {}, 3, 300},
        {true, 100, {}, 11, 10000},
        // Pitch 100 + 10 + 2 * 5: five fit; the length adds half a spacing per element.
        {true, 100, {10, 5, false}, 10, 12500},
        // The list sizes the content itself, so a size fitter is taken off.
        {true, 100, {0, 0, true}, 11, 10000},
        {false, 100, {}, 11, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.vertical ? "vertical " : "horizontal ") << c.n);
        // The records pile up across cases, and the checks below read them from index 0.
        bound.clear();
        UIScrollable* list = Make(c.vertical, c.layout);
        list->SetData(Elements(c.n));
        ASSERT_TRUE(list->Initialize());
        engine.RunFrame();
        ASSERT_EQ(list->GetContents().size(), static_cast<std::size_t>(c.cells));
        for (int i = 0; i < c.cells; ++i) {
            EXPECT_EQ(list->GetContents()[i]->GetName(), std::to_string(i));
            EXPECT_EQ(bound[i].index, i);
        }
        EXPECT_EQ(bound.size(), static_cast<std::size_t>(c.cells));
        EXPECT_FLOAT_EQ(c.vertical ? content->GetSize().y : content->GetSize().x, c.length);
        EXPECT_EQ(content->GetComponent<ContentSizeFitter>(), nullptr);
        // The next case builds a new screen, so this one is taken down first and a frame is run in
        // between.
        Destroy(root);
        engine.RunFrame();
    }
}

TEST_F(UIScrollableTest, WithoutABinderCellsAreStillMadeAndNamed) {
    UIScrollable* list = Make(true);
    // Takes away the recording binder that MakeList installed; the names must then come from the
    // list itself.
    list->SetFunction(nullptr).SetData(Elements(4)).Initialize();
    EXPECT_EQ(Indices(*list), (std::vector<int>{0, 1, 2, 3}));
}

// Each case removes one piece from an otherwise complete list, so the logged line can only be
// about that piece.
TEST_F(UIScrollableTest, MissingPiecesAreLoggedAndLeaveNoCells) {
    struct Case {
        const char* line;
        bool withLayout;
        bool withTemplate;
        bool withContent;
    } cases[] = {
        {"Cell template not set", true, false, true},
        {"container not set", true, true, false},
        {"Layout Group Not Set", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        UIScrollable* list = Make(true, {}, c.withLayout);
        if (!c.withTemplate) list->SetTemplate(nullptr);
        // Clears only the scroll view's reference; the content object itself stays in the scene.
        if (!c.withContent) scroll->content = nullptr;
        list->SetData(Elements(50));
        EXPECT_FALSE(list->Initialize());
        EXPECT_EQ(CountLog(c.line), 1);
        EXPECT_TRUE(list->GetContents().empty());
        Destroy(root);
        engine.RunFrame();
    }
}

// A class of its own, so that the tests on the plain fixture need no parameter.
class UIScrollableAxisTest : public UIScrollableTest, public testing::WithParamInterface<bool> {};

TEST_P(UIScrollableAxisTest, FlingingToTheEndAndBackRecyclesWithinTheBounds) {
    UIScrollable* list = MakeFilled(GetParam(), 100);
    // Half a pitch per frame, so one recycling step per frame keeps up.
    Fling(Forwards(3000), 300);
    // The end is 10000 - 600 = 9400 pixels away. At 50 pixels a frame that takes 188 of the 300
    // frames, and the clamped view then stays there.
    EXPECT_EQ(Indices(*list).back(), 99);
    EXPECT_EQ(list->GetDirection(), TowardsHigherIndices);
    EXPECT_EQ(list->GetContents().size(), 11u);
    ExpectConsecutive(Indices(*list));
    // Positions are worked out from the index alone, so an error that grew with each recycling
    // step would show here.
    ExpectCellsInTheirSlots(*list, _slot0, Step());
    ExpectViewCovered(*list, 100);
    ExpectEachCellBoundToItsName(*list);

    Fling(Forwards(-3000), 300);
    EXPECT_EQ(Indices(*list).front(), 0);
    EXPECT_EQ(list->GetDirection(), TowardsLowerIndices);
    // Eleven children after a trip both ways means that no cell was added or lost.
    EXPECT_EQ(content->GetSceneObject().GetChildCount(), 11u);
    ExpectConsecutive(Indices(*list));
    ExpectCellsInTheirSlots(*list, _slot0, Step());
    ExpectEachCellBoundToItsName(*list);
}

TEST_P(UIScrollableAxisTest, AFastFlingMovesOneCellPerFrameUntilTheCellsCatchUp) {
    UIScrollable* list = MakeFilled(GetParam(), 100);
    // Five pitches in one frame.
    content->anchoredPosition += Vector2{Forwards(500).x, Forwards(500).y};
    // One pixel of movement on top of the jump. The view now starts at element 5, yet only cell 0
    // has moved, to become 11.
    Fling(Forwards(60), 1);
    EXPECT_EQ(Indices(*list), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    Fling(Forwards(60), 10);
    // At about 511 pixels the view spans elements 5 to 11.
    ExpectViewCovered(*list, 100);
    ExpectCellsInTheirSlots(*list, _slot0, Step());
}

TEST_P(UIScrollableAxisTest, ScrollToIndexAnimatesTheElementIntoViewAndTheCellsFollow) {
    UIScrollable* list = MakeFilled(GetParam(), 100);
    list->ScrollToIndex(20, 0.5f);
    // Checked before any frame runs: the direction is set by the call, not by the movement that
    // follows.
    EXPECT_EQ(list->GetDirection(), TowardsHigherIndices);
    engine.RunForSeconds(0.6);
    // The target is one pitch short of the element, (20 - 1) * 100 = 1900, so element 19 comes
    // first in the view and 20 second. The extra 0.1 seconds let the animation finish.
    EXPECT_FLOAT_EQ(Scrolled(), 19 * Pitch);
    ExpectViewCovered(*list, 100);
    ExpectCellsInTheirSlots(*list, _slot0, Step());

    // The offset of element 0 is minus one pitch, clamped to the start.
    list->ScrollToIndex(0, 0.5f);
    EXPECT_EQ(list->GetDirection(), TowardsLowerIndices);
    engine.RunForSeconds(0.6);
    EXPECT_FLOAT_EQ(Scrolled(), 0);

    list->ScrollToIndex(-1, 0.5f);
    // A negative index is ignored: no animation starts.
    EXPECT_FALSE(tween::IsTweening(*content));
}

INSTANTIATE_TEST_SUITE_P(Axes, UIScrollableAxisTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& axis) { return axis.param ? "Vertical" : "Horizontal"; });

// Three elements take 300 of the view's 600 pixels and each has its cell, so a fling must cause no
// binding beyond the first three.
TEST_F(UIScrollableTest, AShortCollectionNeverRecycles) {
    UIScrollable* list = MakeFilled(true, 3);
    Fling(Forwards(3000), 30);
    Fling(Forwards(-3000), 30);
    EXPECT_EQ(Indices(*list), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(bound.size(), 3u);
}

// The layout group places the cells only until the list starts to move. Left on, it would lay
// recycled cells out by child order and undo the slots the list gave them.
TEST_F(UIScrollableTest, TheLayoutFreezesAtTheFirstMovementAndInitializeHandsItBack) {
    UIScrollable* list = MakeFilled(true, 100);
    auto* layout = content->GetComponent<VerticalLayoutGroup>();
    EXPECT_TRUE(layout->IsEnabled());
    Fling(Forwards(60), 1);
    EXPECT_FALSE(layout->IsEnabled());
    // Switching the layout off must not shift the cells it had placed.
    ExpectCellsInTheirSlots(*list, _slot0, Step());

    Fling(Forwards(3000), 60);
    // No new SetData: the list starts again with the data it already holds.
    list->Initialize();
    EXPECT_TRUE(layout->IsEnabled());
    engine.RunFrame();
    EXPECT_EQ(Scrolled(), 0) << "a new initialisation returns the view to its start";
    EXPECT_EQ(Indices(*list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ExpectCellsInTheirSlots(*list, _slot0, Step());
}

TEST_F(UIScrollableTest, RefreshRebindsEachCellWithItsOwnIndexAndMovesNothing) {
    UIScrollable* list = MakeFilled(true, 100);
    // Scrolls first, so that a cell's index differs from its place in GetContents; binding by
    // place would then be caught.
    Fling(Forwards(3000), 40);
    std::vector<Vector2> before;
    for (const auto& cell : list->GetContents()) before.push_back(cell->anchoredPosition);
    const std::vector<int> indices = Indices(*list);
    // Leaves only the calls made by Refresh to be counted.
    bound.clear();
    list->Refresh();
    ASSERT_EQ(bound.size(), indices.size());
    for (const Bound& b : bound) EXPECT_EQ(IndexFromName(b.cell->GetName()), b.index);
    EXPECT_EQ(Indices(*list), indices);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(list->GetContents()[i]->anchoredPosition, before[i]);
}

// The list puts back the positions and sizes its cells had when it was disabled, but only if it
// still has as many cells. The test spoils both while the list is off; with a cell removed, the
// spoilt values must stay.
TEST_F(UIScrollableTest, ReEnablingRestoresTheCellsUnlessTheirNumberChanged) {
    for (bool removeOne : {false, true}) {
        SCOPED_TRACE(removeOne ? "a cell removed" : "same cells");
        UIScrollable* list = MakeFilled(true, 100);
        Fling(Forwards(3000), 20);
        std::vector<Vector2> positions, sizes;
        for (const auto& cell : list->GetContents()) {
            positions.push_back(cell->anchoredPosition);
            sizes.push_back(cell->sizeDelta);
        }
        list->SetEnabled(false);
        for (const auto& cell : list->GetContents()) {
            cell->anchoredPosition = {-1, -1};
            cell->sizeDelta = {1, 1};
        }
        // Immediate, so the cell is already gone when the list is enabled again, with no frame in
        // between.
        if (removeOne) DestroyImmediate(&list->GetContents().back()->GetSceneObject());
        list->SetEnabled(true);
        for (std::size_t i = 0; i < list->GetContents().size(); ++i) {
            const RectTransform* cell = list->GetContents()[i].Get();
            // The removed cell keeps its entry in the contents, but the entry reads as null.
            if (cell == nullptr) continue;
            EXPECT_EQ(cell->anchoredPosition, removeOne ? Vector2(-1, -1) : positions[i]);
            EXPECT_EQ(cell->sizeDelta, removeOne ? Vector2(1, 1) : sizes[i]);
        }
        Destroy(root);
        engine.RunFrame();
    }
}

TEST(ListDataTest, ABinderCastingToTheWrongTypeIsAnInvalidCast) {
    const std::vector<int> borrowed{1, 2, 3};
    const ListData data = ListData::Borrow(borrowed);
    EXPECT_EQ(data.Count(), 3);
    // The same address: borrowed data is not copied, so the vector has to outlive its wrapper.
    EXPECT_EQ(&data.As<std::vector<int>>(), &borrowed);
    EXPECT_THROW(data.As<std::vector<float>>(), std::bad_cast);
    // Keep is handed a temporary and so must hold the vector itself, where Borrow only refers to
    // one.
    EXPECT_EQ(ListData::Keep(std::vector<std::string>(5)).As<std::vector<std::string>>().size(), 5u);
}

}  // namespace
