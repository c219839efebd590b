#pragma once

#include "engine/core/Component.hpp"

namespace engine {

class RectTransform;

// Something that tells layout groups and size fitters how big its object wants to be. Negative
// values mean "no opinion"; among the components of one object the highest priority with an
// opinion wins, ties take the largest value.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called bottom-up before the sizes are read: first for widths, then (after the widths are
    // applied) for heights, so that a height may depend on the width it got.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    virtual int LayoutPriority() const { return 0; }
};

// Overrides the sizes a layout group reads for its object, or takes the object out of the layout.
class LayoutElement : public Component, public ILayoutElement {
public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
    int layoutPriority = 1;

    float MinWidth() const override { return minWidth; }
    float PreferredWidth() const override { return preferredWidth; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }
};

// Reading the sizes of an object for layout. Axis 0 is horizontal, 1 vertical.
class LayoutUtility {
public:
    static float GetMinSize(RectTransform& rect, int axis);
    // Never below the minimum.
    static float GetPreferredSize(RectTransform& rect, int axis);
    static float GetFlexibleSize(RectTransform& rect, int axis);
    // True when a LayoutElement of the object asks layout groups to leave it alone.
    static bool IgnoresLayout(RectTransform& rect);
};

}  // namespace engine
