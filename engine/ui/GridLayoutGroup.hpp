#pragma once

#include "engine/math/Vector.hpp"
#include "engine/ui/LayoutGroup.hpp"

namespace engine {

// How a grid of `count` cells fills a rectangle: the number of columns and rows it uses and the
// place (column, row, counted from the start corner's side) of each cell.
struct GridShape {
    int columns = 1;
    int rows = 1;
    int cellsPerMainAxis = 1;
};

// Children in cells of one size, filled line by line from a corner.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Corner startCorner = Corner::UpperLeft;
    // The direction in which a line fills before the next line starts.
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    // The grid for `count` cells in a rectangle of `size`, by this group's settings.
    GridShape Shape(int count, Vector2 size) const;
    // The column and row of cell `index`, counted from the left and from the top.
    Vector2 CellCoordinates(int index, const GridShape& shape) const;
};

}  // namespace engine
