#pragma once

#include <span>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/ui/LayoutElement.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

// What a layout reads of one child along one axis.
struct LayoutChildSize {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
};

// Where a child goes along one axis: its offset from the leading edge (left, or top) and its size.
struct LayoutSlot {
    float position = 0;
    float size = 0;
};

// Children one after another along the axis of `size`: each gets between its minimum and its
// preferred size as far as the space allows, and space beyond all preferred sizes goes to the
// flexible ones (or, with none, moves the row by `alignment`, 0 leading to 1 trailing).
std::vector<LayoutSlot> LayoutAlongAxis(std::span<const LayoutChildSize> children, float size, float paddingLead,
                                        float paddingTrail, float spacing, float alignment);
// Children side by side across the axis: each fills the inner size within its minimum and, unless
// it is flexible, its preferred size, placed by `alignment` in what is left.
std::vector<LayoutSlot> LayoutAcrossAxis(std::span<const LayoutChildSize> children, float size, float paddingLead,
                                         float paddingTrail, float alignment);

// Base of the components that place the children of their object. The layout pass asks every
// enabled group for its sizes bottom-up and then lets it place its children top-down; a disabled
// group leaves its children where they are. Inactive children and children whose LayoutElement
// ignores layout take no part.
class LayoutGroup : public Component, public ILayoutElement {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    float MinWidth() const override { return _totalMin[0]; }
    float PreferredWidth() const override { return _totalPreferred[0]; }
    float FlexibleWidth() const override { return _totalFlexible[0]; }
    float MinHeight() const override { return _totalMin[1]; }
    float PreferredHeight() const override { return _totalPreferred[1]; }
    float FlexibleHeight() const override { return _totalFlexible[1]; }

    void CalculateLayoutInputHorizontal() override;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

    // The children this group places, in sibling order.
    const std::vector<RectTransform*>& RectChildren() const { return _rectChildren; }

    // Anchors the child to the top-left corner and places it `position` in from the left (axis 0)
    // or the top (axis 1) edge, with this size or, without one, its own.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float position);

protected:
    void OnEnable() override;

    // 0, 0.5 or 1: where the children sit on an axis (for the vertical axis 0 is the top).
    float AlignmentOnAxis(int axis) const;
    // How far in from the leading edge content of this size starts, by the alignment.
    float StartOffset(int axis, float requiredSpaceWithoutPadding);
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float RectSize(int axis);

    std::vector<RectTransform*> _rectChildren;

private:
    float _totalMin[2] = {0, 0};
    float _totalPreferred[2] = {0, 0};
    float _totalFlexible[2] = {0, 0};
};

}  // namespace engine
