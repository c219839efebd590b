/*
 * Sizes and places children in equal cells, in two rounds. The CalculateLayoutInput methods turn
 * the child count and the constraint into the extent the group asks for, and the SetLayout methods
 * then hand out cell sizes and positions. Placement goes through Shape, which fits the grid to the
 * rectangle, and CellCoordinates, which turns a child's index into a column and row. Widths have
 * to be settled before the vertical methods run, because those read the group's current size.
 */
#include "engine/ui/GridLayoutGroup.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/RectTransform.hpp"

namespace engine {
namespace {

// Rounds up, so a part-filled line counts as a whole one: 7 cells in lines of 3 give (7 + 2) / 3 =
// 3. A divisor of zero or less gives 0 instead of dividing.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

// How many cells of this pitch fit into the inner length (at least one).
int CellsThatFit(float length, float padding, float cell, float gap) {
    if (cell + gap <= 0) return INT_MAX;
    // n cells have n - 1 gaps, so one gap is added to the length before dividing by the pitch.
    // Length 320, cell 100 and gap 10 give 330 / 110 = 3. The small 0.001 keeps an exact fit from
    // rounding down to one cell fewer.
    return std::max(1, static_cast<int>(std::floor((length - padding + gap + 0.001f) / (cell + gap))));
}

}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(_rectChildren.size());
    int minColumns = 0, preferredColumns = 0;
    switch (constraint) {
        case Constraint::FixedColumnCount: minColumns = preferredColumns = constraintCount; break;
        case Constraint::FixedRowCount: minColumns = preferredColumns = CeilDiv(count, constraintCount); break;
        case Constraint::Flexible:
            minColumns = 1;
            // Aims at a roughly square grid: 10 children give a root of about 3.16, hence 4
            // preferred columns.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
            break;
    }
    // Each column adds a cell and a gap, and the last gap is taken off again: 3 columns of 100
    // with spacing 10 make 330 - 10 = 320 plus padding.
    SetLayoutInputForAxis(padding.Horizontal() + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                          padding.Horizontal() + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x,
                          -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(_rectChildren.size());
    int rows = 0;
    switch (constraint) {
        case Constraint::FixedColumnCount: rows = CeilDiv(count, constraintCount); break;
        case Constraint::FixedRowCount: rows = constraintCount; break;
        case Constraint::Flexible: {
            const int columns = CellsThatFit(RectSize(0), padding.Horizontal(), cellSize.x, spacing.x);
            rows = CeilDiv(count, columns);
            break;
        }
    }
    const float space = padding.Vertical() + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

// The constraint first gives the cells available each way, then the clamps cut these to what the
// children fill. cellsPerMainAxis stays uncut, since it sets where a line wraps. With 3 fixed
// columns, a horizontal start axis and 2 children, it is 3 while columns is 2 and rows is 1.
GridShape GridLayoutGroup::Shape(int count, Vector2 size) const {
    int cellsX = 1, cellsY = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            cellsX = std::max(1, constraintCount);
            if (count > cellsX) cellsY = CeilDiv(count, cellsX);
            break;
        case Constraint::FixedRowCount:
            cellsY = std::max(1, constraintCount);
            if (count > cellsY) cellsX = CeilDiv(count, cellsY);
            break;
        case Constraint::Flexible:
            cellsX = CellsThatFit(size.x, padding.Horizontal(), cellSize.x, spacing.x);
            cellsY = CellsThatFit(size.y, padding.Vertical(), cellSize.y, spacing.y);
            break;
    }
    GridShape shape;
    const int cells = std::max(count, 1);
    if (startAxis == Axis::Horizontal) {
        shape.cellsPerMainAxis = cellsX;
        shape.columns = std::clamp(cellsX, 1, cells);
        shape.rows = std::clamp(cellsY, 1, std::max(1, CeilDiv(count, cellsX)));
    } else {
        shape.cellsPerMainAxis = cellsY;
        shape.rows = std::clamp(cellsY, 1, cells);
        shape.columns = std::clamp(cellsX, 1, std::max(1, CeilDiv(count, cellsY)));
    }
    return shape;
}

Vector2 GridLayoutGroup::CellCoordinates(int index, const GridShape& shape) const {
    int x, y;
    if (startAxis == Axis::Horizontal) {
        x = index % shape.cellsPerMainAxis;
        y = index / shape.cellsPerMainAxis;
    } else {
        x = index / shape.cellsPerMainAxis;
        y = index % shape.cellsPerMainAxis;
    }
    const int corner = static_cast<int>(startCorner);
    // Odd corners are the right-hand ones and corners 2 and 3 the lower ones, so each test mirrors
    // one axis. With 3 per line and 3 columns, index 3 is at x 0, y 1, and starting from the right
    // moves it to x 2.
    if (corner % 2 == 1) x = shape.columns - 1 - x;
    if (corner / 2 == 1) y = shape.rows - 1 - y;
    return {static_cast<float>(x), static_cast<float>(y)};
}

void GridLayoutGroup::SetLayoutHorizontal() {
    // Cells all get the cell size; places follow once the heights are known.
    for (RectTransform* child : _rectChildren) {
        SetChildAlongAxis(*child, 0, 0, cellSize.x);
        SetChildAlongAxis(*child, 1, 0, cellSize.y);
    }
}

// Sets both axes here because column positions can depend on the height: when lines fill downwards
// in a flexible grid, the rows that fit decide which column a child lands in.
void GridLayoutGroup::SetLayoutVertical() {
    const int count = static_cast<int>(_rectChildren.size());
    const GridShape shape = Shape(count, {RectSize(0), RectSize(1)});
    // The extent of the used cells with gaps only between them, so that the alignment offset
    // applies to the visible block.
    const float requiredX = static_cast<float>(shape.columns) * cellSize.x + static_cast<float>(shape.columns - 1) * spacing.x;
    const float requiredY = static_cast<float>(shape.rows) * cellSize.y + static_cast<float>(shape.rows - 1) * spacing.y;
    const float startX = StartOffset(0, requiredX);
    const float startY = StartOffset(1, requiredY);
    for (int i = 0; i < count; ++i) {
        const Vector2 cell = CellCoordinates(i, shape);
        RectTransform& child = *_rectChildren[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, 0, startX + (cellSize.x + spacing.x) * cell.x, cellSize.x);
        SetChildAlongAxis(child, 1, startY + (cellSize.y + spacing.y) * cell.y, cellSize.y);
    }
}

}  // namespace engine
