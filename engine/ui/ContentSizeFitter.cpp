/*
 * Resizes an object's rectangle, one axis per call, to the minimum or preferred size that
 * LayoutUtility reports for that same rectangle.
 */
#include "engine/ui/ContentSizeFitter.hpp"

#include "engine/ui/LayoutElement.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISystem.hpp"

namespace engine {

void ContentSizeFitter::OnEnable() { UISystem::Install(); }

void ContentSizeFitter::SetLayout(int axis) {
    const FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    auto* rect = GetComponent<RectTransform>();
    // Leaving here keeps the current size, so one axis can be fitted while the other stays free.
    if (fit == FitMode::Unconstrained || rect == nullptr) return;
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                               : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace engine
