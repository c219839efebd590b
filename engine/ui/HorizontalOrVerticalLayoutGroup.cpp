/*
 * Lays children out in one line, with the same code serving rows and columns. For each axis,
 * ChildSizes gathers what the children want, CalculateAlongAxis sums or maximises that into the
 * group's own request, and SetChildrenAlongAxis turns it into slots and places the children.
 * Whether an axis runs along the line or across it depends on _vertical. The horizontal input
 * method is the one that calls the base class before reading _rectChildren; the vertical one uses
 * the list as it stands.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.hpp"

#include <algorithm>

#include "engine/ui/RectTransform.hpp"

namespace engine {

// The sizes come back in arrangement order, so with reverseArrangement entry 0 belongs to the last
// child. SetChildrenAlongAxis has to undo this when it matches slots to children.
std::vector<LayoutChildSize> HorizontalOrVerticalLayoutGroup::ChildSizes(int axis) {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    std::vector<LayoutChildSize> sizes;
    sizes.reserve(_rectChildren.size());
    for (RectTransform* child : _rectChildren) {
        LayoutChildSize s;
        if (control) {
            s.min = LayoutUtility::GetMinSize(*child, axis);
            s.preferred = LayoutUtility::GetPreferredSize(*child, axis);
            s.flexible = LayoutUtility::GetFlexibleSize(*child, axis);
        } else {
            s.min = s.preferred = axis == 0 ? child->sizeDelta.x : child->sizeDelta.y;
        }
        // Raises the flexible share to at least 1 but leaves a larger one alone, so children that
        // ask for more still get more.
        if (expand) s.flexible = std::max(s.flexible, 1.0f);
        sizes.push_back(s);
    }
    if (reverseArrangement) std::reverse(sizes.begin(), sizes.end());
    return sizes;
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalculateAlongAxis(0);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputVertical() { CalculateAlongAxis(1); }

void HorizontalOrVerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0); }

void HorizontalOrVerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1); }

void HorizontalOrVerticalLayoutGroup::CalculateAlongAxis(int axis) {
    const float combinedPadding = axis == 0 ? padding.Horizontal() : padding.Vertical();
    // True when the axis is not the one the children follow: for a column (_vertical true), axis 0
    // is across and axis 1 is along.
    const bool across = _vertical != (axis == 1);
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    const std::vector<LayoutChildSize> sizes = ChildSizes(axis);
    for (const LayoutChildSize& s : sizes) {
        if (across) {
            // Across the line the children lie side by side, so the largest one decides, not the
            // sum.
            totalMin = std::max(s.min + combinedPadding, totalMin);
            totalPreferred = std::max(s.preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + spacing;
            totalPreferred += s.preferred + spacing;
            totalFlexible += s.flexible;
        }
    }
    // The loop added a gap after each child, one too many. Minimums 50 and 70 with spacing 10 and
    // padding 20 reach 160, then 150. Without children there is no gap to take back.
    if (!across && !sizes.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool across = _vertical != (axis == 1);
    const float alignment = AlignmentOnAxis(axis);
    const float lead = axis == 0 ? padding.left : padding.top;
    const float trail = axis == 0 ? padding.right : padding.bottom;
    const std::vector<LayoutChildSize> sizes = ChildSizes(axis);
    const std::vector<LayoutSlot> slots = across ? LayoutAcrossAxis(sizes, RectSize(axis), lead, trail, alignment)
                                                 : LayoutAlongAxis(sizes, RectSize(axis), lead, trail, spacing, alignment);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Maps the slot back to its child: with 3 children reversed, slot 0 goes to child 2.
        RectTransform& child = *_rectChildren[reverseArrangement ? _rectChildren.size() - 1 - i : i];
        if (control) {
            SetChildAlongAxis(child, axis, slots[i].position, slots[i].size);
        } else {
            const float own = axis == 0 ? child.sizeDelta.x : child.sizeDelta.y;
            // The child keeps its own size, and the room left in its slot is split by the
            // alignment: a child of 60 in a slot of 100 at alignment 0.5 moves in by 20.
            SetChildAlongAxis(child, axis, slots[i].position + (slots[i].size - own) * alignment);
        }
    }
}

}  // namespace engine
