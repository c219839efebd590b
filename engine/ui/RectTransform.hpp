#pragma once

#include <array>

#include "engine/core/Component.hpp"
#include "engine/math/Rect.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

// The rectangle of a UI object, placed within its parent's rectangle by anchors (fractions of the
// parent), a pivot (fraction of itself), an anchored position (of the pivot from the anchors'
// reference point) and a size delta (added to the anchors' span).
//
// Coordinates are y up. The rectangle drives the object's local position: moving the transform
// directly moves the anchored position with it, so tweens of either kind work.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    // A part whose left and right mean something (a page being painted: a touch lands where the
    // finger is on the picture) keeps them in a right-to-left layout: it and its children are
    // turned back about its middle. It still takes the mirrored place.
    bool keepsSides = false;

    // The rectangle in local space, relative to the pivot.
    Rect GetRect();
    Vector2 GetSize() { return GetRect().Size(); }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> GetWorldCorners();
    // The axis-aligned bounds of the world corners.
    Rect GetWorldRect();
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Stretches over the whole parent.
    void StretchToParent();

    // Brings the local position in line with the anchored position (and takes over any direct move
    // of the transform). Queries call it themselves; the drawing pass calls it top-down.
    void Sync();

    // The rectangle of the parent that anchors refer to: the parent's rectangle, or, without a
    // parent rectangle, a zero-sized one at the origin.
    Rect ParentRect();

private:
    Vector2 _lastLocal;
    bool _synced = false;
};

}  // namespace engine
