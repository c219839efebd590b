/*
 * Turns the minimum, preferred and flexible sizes of children into positions and sizes, and writes
 * those into the children's rectangles. The two free functions are pure arithmetic on one axis.
 * The group methods gather the participating children, keep the group's own totals per axis for
 * the layout above it, and convert offsets from the leading edge into anchored positions. The
 * child list is rebuilt in the horizontal input step and reused afterwards, so that step has to
 * run first.
 */
#include "engine/ui/LayoutGroup.hpp"

#include <algorithm>

#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISystem.hpp"

namespace engine {

std::vector<LayoutSlot> LayoutAlongAxis(std::span<const LayoutChildSize> children, float size, float paddingLead,
                                        float paddingTrail, float spacing, float alignment) {
    // Padding counts once and spacing between neighbours. The loop adds one spacing per child, so
    // one is taken off again afterwards.
    float totalMin = paddingLead + paddingTrail;
    float totalPreferred = totalMin;
    float totalFlexible = 0;
    for (const LayoutChildSize& c : children) {
        totalMin += c.min + spacing;
        totalPreferred += c.preferred + spacing;
        totalFlexible += c.flexible;
    }
    if (!children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);

    float position = paddingLead;
    float flexibleShare = 0;
    const float surplus = size - totalPreferred;
    if (surplus > 0) {
        if (totalFlexible == 0) {
            position = paddingLead + surplus * alignment;
        } else {
            // Flexible sizes are weights: a surplus of 60 over weights 1 and 2 gives a share of
            // 20, so the children grow by 20 and 40.
            flexibleShare = surplus / totalFlexible;
        }
    }
    // Between the minimum and the preferred sizes every child shrinks by the same fraction.
    float towardsPreferred = 0;
    // Two children of minimum 10 and preferred 30 with spacing 10 need 30 to 70. At size 50 the
    // fraction is 0.5, so each gets 20, at 0 and 30. Below the total minimum the fraction stays 0
    // and the row runs past the trailing edge.
    if (totalMin != totalPreferred) towardsPreferred = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);

    std::vector<LayoutSlot> slots;
    slots.reserve(children.size());
    for (const LayoutChildSize& c : children) {
        const float childSize = c.min + (c.preferred - c.min) * towardsPreferred + c.flexible * flexibleShare;
        slots.push_back({position, childSize});
        position += childSize + spacing;
    }
    return slots;
}

std::vector<LayoutSlot> LayoutAcrossAxis(std::span<const LayoutChildSize> children, float size, float paddingLead,
                                         float paddingTrail, float alignment) {
    const float inner = size - paddingLead - paddingTrail;
    std::vector<LayoutSlot> slots;
    slots.reserve(children.size());
    for (const LayoutChildSize& c : children) {
        const float upper = c.flexible > 0 ? size : c.preferred;
        // The minimum is applied last, so a child may exceed the inner size.
        const float childSize = std::max(c.min, std::min(inner, upper));
        slots.push_back({paddingLead + (inner - childSize) * alignment, childSize});
    }
    return slots;
}

void LayoutGroup::OnEnable() { UISystem::Install(); }

void LayoutGroup::CalculateLayoutInputHorizontal() {
    _rectChildren.clear();
    for (SceneObject* child : GetSceneObject().GetChildren()) {
        auto* rect = child->GetComponent<RectTransform>();
        if (rect == nullptr || !child->IsActiveInHierarchy() || LayoutUtility::IgnoresLayout(*rect)) continue;
        _rectChildren.push_back(rect);
    }
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int index = static_cast<int>(childAlignment);
    // Reads the anchor as a cell of a 3 by 3 grid numbered row by row: 5 gives 1 across and 0.5
    // down.
    return axis == 0 ? static_cast<float>(index % 3) * 0.5f : static_cast<float>(index / 3) * 0.5f;
}

float LayoutGroup::RectSize(int axis) {
    auto* rect = GetComponent<RectTransform>();
    if (rect == nullptr) return 0;
    const Rect r = rect->GetRect();
    return axis == 0 ? r.width : r.height;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) {
    const float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float surplus = RectSize(axis) - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    if (axis == 0) {
        child.anchorMin.x = child.anchorMax.x = 0;
        child.sizeDelta.x = size;
        child.anchoredPosition.x = position + size * child.pivot.x;
    } else {
        child.anchorMin.y = child.anchorMax.y = 1;
        child.sizeDelta.y = size;
        // The anchored position is that of the pivot and y points up, so the offset from the top
        // is negated. Position 10, size 40 and pivot 0.5 give -30.
        child.anchoredPosition.y = -position - size * (1 - child.pivot.y);
    }
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position) {
    SetChildAlongAxis(child, axis, position, axis == 0 ? child.sizeDelta.x : child.sizeDelta.y);
}

}  // namespace engine
