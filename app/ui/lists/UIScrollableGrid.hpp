#pragma once

#include "app/ui/lists/UIScrollable.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GridLayoutGroup;
}

namespace wobblo {

// The grid form of the list: the content carries a grid layout group, a whole line of cells (a
// row of a vertical grid, a column of a horizontal one) is recycled at a time, and cells past the
// end of the data are switched off but still count for their line.
class UIScrollableGrid : public UIScrollable {
public:
    void SetDir(int moveDir) { _dir = moveDir; }
    // The content's grid layout group, added when missing.
    engine::GridLayoutGroup& GetGridLayoutGroup();
    // Cells per recycled line: columns of a vertical grid, rows of a horizontal one.
    int LineLength();

protected:
    float SetViewPortSize() override;
    bool DoNullChecks() override;
    void OnUpdate() override;
    void CalculateContentHolder() override;

private:
    engine::Ref<engine::GridLayoutGroup> gridLayoutgroup;
};

}  // namespace wobblo
