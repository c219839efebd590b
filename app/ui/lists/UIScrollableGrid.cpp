/*
 * Keeps a scrolling grid filled by moving whole lines of cells from the end that left the view to
 * the end coming into it. The check of the needed pieces has to come before the measuring, and the
 * measuring before the sizing of the content, because the size and the cell count are worked out
 * from the stored metrics. The per-frame step uses the same metrics to move cells. It relies on
 * _objList staying in display order and on each object's name holding its element index, so every
 * move updates the name, position, active state and list order together.
 */
#include "app/ui/lists/UIScrollableGrid.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/lists/ListAlgorithms.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/ContentSizeFitter.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"

namespace wobblo {

using engine::GridLayoutGroup;
using engine::RectTransform;
using engine::Vector2;

GridLayoutGroup& UIScrollableGrid::GetGridLayoutGroup() {
    if (!gridLayoutgroup) {
        // The content is used without a null test, so it has to exist by now; DoNullChecks
        // establishes that.
        RectTransform* content = Content();
        auto* found = content->GetComponent<GridLayoutGroup>();
        gridLayoutgroup = found != nullptr ? found : content->GetSceneObject().AddComponent<GridLayoutGroup>();
    }
    return *gridLayoutgroup;
}

int UIScrollableGrid::LineLength() { return IsVertical() ? _numberOfColumns : _numberOfRows; }

bool UIScrollableGrid::DoNullChecks() {
    if (!_template) {
        engine::Log::Warning("Cell template not set");
        return false;
    }
    RectTransform* content = Content();
    if (content == nullptr) {
        engine::Log::Warning("container not set");
        return false;
    }
    // Asked of the content directly: GetGridLayoutGroup would add a missing group, and this check
    // could then never fail.
    if (content->GetComponent<GridLayoutGroup>() == nullptr) {
        engine::Log::Warning("Grid Layout Group Not Set");
        return false;
    }
    // A fitter would set the content's size itself and overwrite the length SetViewPortSize gives
    // it. It is switched off before it is destroyed so that it has no effect in between.
    if (auto* fitter = content->GetComponent<engine::ContentSizeFitter>()) {
        fitter->SetEnabled(false);
        engine::Destroy(fitter);
    }
    return true;
}

// Has to run before SetViewPortSize and OnUpdate: the line length, content length and distance
// between lines all come from the fields stored here.
void UIScrollableGrid::CalculateContentHolder() {
    GridLayoutGroup& grid = GetGridLayoutGroup();
    const ListMetrics m =
        MeasureGrid(grid.cellSize, grid.spacing, grid.constraint, grid.constraintCount, MeasuredContentSize(), IsVertical());
    _spacing = m.spacing;
    _elementWidth = m.elementWidth;
    _elementHeight = m.elementHeight;
    _numberOfRows = m.numberOfRows;
    _numberOfColumns = m.numberOfColumns;
}

float UIScrollableGrid::SetViewPortSize() {
    GridLayoutGroup& grid = GetGridLayoutGroup();
    RectTransform* content = Content();
    const int n = _totalElements;
    const bool vertical = IsVertical();
    if (LineLength() <= 0) {
        // Narrower than one cell: no line fits, so there is nothing to show.
        engine::Log::Warning("Grid content smaller than one cell");
        AnchorContentAtStart(vertical);
        // Only the scrolling axis is cut to zero; the size across it stays as it was.
        if (vertical) content->sizeDelta.y = 0;
        else content->sizeDelta.x = 0;
        return 0;
    }
    if (vertical) {
        AnchorContentAtStart(true);
        content->sizeDelta = {content->sizeDelta.x, GridContentLength(_elementHeight, n, _numberOfColumns)};
        // Filling row by row puts consecutive indices into one row, which is the run of _objList
        // that OnUpdate moves as a line. The horizontal grid fills column by column for the same
        // reason.
        grid.startAxis = GridLayoutGroup::Axis::Horizontal;
        // The buffer counts lines here, not single cells: 3 columns, 4 rows that fit and a buffer
        // of 5 give 3 * (5 + 4) = 27 cells. The result is a multiple of the line length, so the
        // list divides into whole lines.
        return static_cast<float>(_numberOfColumns * (_cellBuffer + _numberOfRows));
    }
    AnchorContentAtStart(false);
    content->sizeDelta = {GridContentLength(_elementWidth, n, _numberOfRows), content->sizeDelta.y};
    grid.startAxis = GridLayoutGroup::Axis::Vertical;
    return static_cast<float>(_numberOfRows * (_cellBuffer + _numberOfColumns));
}

void UIScrollableGrid::OnUpdate() {
    if (!PruneCells()) return;
    _dir = DirectionFromVelocity(GetScrollRect().GetVelocity(), _dir);
    // The group must stop placing cells before the code below writes their positions, or its next
    // layout would undo them.
    if (GridLayoutGroup& grid = GetGridLayoutGroup(); grid.IsEnabled()) FreezeLayout(&grid);

    const int lineLength = LineLength();
    const auto count = static_cast<int>(_objList.size());
    // With fewer cells than one line, the two slices below would reach outside the list.
    if (lineLength <= 0 || count < lineLength) return;
    // Both lines are copies, so the rotations of _objList below do not change what firstLine[k]
    // and lastLine[k] refer to.
    const std::vector<engine::Ref<RectTransform>> firstLine(_objList.begin(), _objList.begin() + lineLength);
    const std::vector<engine::Ref<RectTransform>> lastLine(_objList.end() - lineLength, _objList.end());
    const auto active = [](const engine::Ref<RectTransform>& cell) { return cell->GetSceneObject().IsActiveSelf(); };
    const auto outOfView = [this](const std::vector<engine::Ref<RectTransform>>& line) {
        return std::none_of(line.begin(), line.end(), [this](const auto& cell) { return IsVisible(*cell); });
    };

    const bool vertical = IsVertical();
    if (_dir == TowardsHigherIndices) {
        std::optional<int> lastActive;
        // Searched from the back, since the last line may end in cells that are switched off.
        // lastActive stays empty when the whole line is off.
        for (auto it = lastLine.rbegin(); it != lastLine.rend() && !lastActive; ++it)
            if (active(*it)) lastActive = IndexFromName((*it)->GetName());
        std::optional<int> next = DecideGridRecycle(_dir, lastActive, std::nullopt, outOfView(firstLine), _totalElements);
        if (!next) return;
        // Suppose the line holds 3 cells, next is 12 and there are 14 elements: the cells become
        // 12, 13 and 14. The first two are bound, while 14 is switched off yet still named and
        // placed, so the line stays complete.
        for (int k = 0; k < lineLength; ++k, ++*next) {
            RectTransform& cell = *firstLine[k];
            const RectTransform& below = *lastLine[k];
            cell.GetSceneObject().SetName(std::to_string(*next));
            // Positions grow upwards, so the next row lies one element height lower: below at -400
            // with a height of 100 gives -500. The coordinate across the scrolling axis is kept.
            cell.anchoredPosition = vertical ? Vector2{cell.anchoredPosition.x, below.anchoredPosition.y - _elementHeight}
                                             : Vector2{below.anchoredPosition.x + _elementWidth, cell.anchoredPosition.y};
            const bool shown = *next < _totalElements;
            cell.GetSceneObject().SetActive(shown);
            if (shown) Bind(*next, cell.GetSceneObject());
            std::rotate(_objList.begin(), _objList.begin() + 1, _objList.end());
        }
        return;
    }

    std::optional<int> firstActive;
    for (auto it = firstLine.begin(); it != firstLine.end() && !firstActive; ++it)
        if (active(*it)) firstActive = IndexFromName((*it)->GetName());
    std::optional<int> prev = DecideGridRecycle(_dir, std::nullopt, firstActive, outOfView(lastLine), _totalElements);
    if (!prev) return;
    // Runs backwards because prev is the highest index of the new line and each rotation puts its
    // cell at the very front. With prev at 5 and 3 cells, 5, 4 and 3 go in front in turn, leaving
    // 3, 4, 5.
    for (int k = lineLength - 1; k >= 0; --k, --*prev) {
        RectTransform& cell = *lastLine[k];
        const RectTransform& above = *firstLine[k];
        cell.GetSceneObject().SetName(std::to_string(*prev));
        cell.anchoredPosition = vertical ? Vector2{cell.anchoredPosition.x, above.anchoredPosition.y + _elementHeight}
                                         : Vector2{above.anchoredPosition.x - _elementWidth, cell.anchoredPosition.y};
        const bool shown = *prev >= 0;
        cell.GetSceneObject().SetActive(shown);
        if (shown) Bind(*prev, cell.GetSceneObject());
        std::rotate(_objList.rbegin(), _objList.rbegin() + 1, _objList.rend());
    }
}

}  // namespace wobblo
