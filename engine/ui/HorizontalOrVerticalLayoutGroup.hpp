#pragma once

#include "engine/ui/LayoutGroup.hpp"

namespace engine {

// Children in a row (horizontal) or a column (vertical), `spacing` apart, inside the padding.
// With child control on an axis the group sets the children's sizes from their layout sizes;
// without it they keep their own. Force-expand makes every child flexible, so that spare room is
// shared out (with control) or spread between them (without).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;
    // Places the last child first.
    bool reverseArrangement = false;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    std::vector<LayoutChildSize> ChildSizes(int axis);
    void CalculateAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);

    bool _vertical;
};

}  // namespace engine
