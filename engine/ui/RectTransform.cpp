/*
 * Turns anchors, pivot, anchored position and size delta into a local rectangle, a local position
 * and world-space corners. Sizes are worked out afresh on each query by climbing through the
 * parents' rectangles, while positions reach the transform only through Sync. The world queries
 * therefore sync the whole chain of ancestors before they read the matrix.
 */
#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/LayoutDirection.hpp"

namespace engine {

Rect RectTransform::ParentRect() {
    SceneObject* parent = GetSceneObject().GetParent();
    RectTransform* parentRect = parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
    // Only the immediate parent counts: a plain object in between gives a zero rectangle, so the
    // size is then sizeDelta alone.
    return parentRect != nullptr ? parentRect->GetRect() : Rect{};
}

Rect RectTransform::GetRect() {
    const Rect parent = ParentRect();
    const Vector2 span{parent.width * (anchorMax.x - anchorMin.x), parent.height * (anchorMax.y - anchorMin.y)};
    // With a parent 400 wide, anchors 0 to 1 and sizeDelta -20, the width is 380; a pivot of 0.5
    // puts the left edge at -190.
    const Vector2 size = span + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::Sync() {
    Transform& transform = GetTransform();
    const Vector2 current{transform.localPosition.x, transform.localPosition.y};
    // Must run before the position is overwritten below, or a direct move would be lost. The first
    // call has nothing to compare with, so anchoredPosition wins.
    if (_synced && !(current == _lastLocal)) anchoredPosition += current - _lastLocal;

    const Rect parent = ParentRect();
    const Vector2 minCorner{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
    const Vector2 maxCorner{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
    const Vector2 reference{minCorner.x + (maxCorner.x - minCorner.x) * pivot.x,
                            minCorner.y + (maxCorner.y - minCorner.y) * pivot.y};
    const Vector2 local = reference + anchoredPosition;
    transform.localPosition.x = local.x;
    transform.localPosition.y = local.y;
    if (keepsSides) {
        transform.mirrored = LayoutDirection::RightToLeft();
        // The middle relative to the pivot: width 100 with pivot 0 gives 50.
        transform.mirrorAxis = GetRect().Center().x;
    }
    _lastLocal = local;
    _synced = true;
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() {
    // The chain above decides where this rectangle lands, so it is brought up to date first.
    std::vector<RectTransform*> chain;
    for (SceneObject* o = &GetSceneObject(); o != nullptr; o = o->GetParent())
        if (auto* rect = o->GetComponent<RectTransform>()) chain.push_back(rect);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();

    const Rect r = GetRect();
    const Affine2D world = GetTransform().LocalToWorld();
    return {world.Apply({r.x, r.y}), world.Apply({r.x, r.yMax()}), world.Apply({r.xMax(), r.yMax()}),
            world.Apply({r.xMax(), r.y})};
}

Rect RectTransform::GetWorldRect() {
    auto corners = GetWorldCorners();
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    // Rotation or mirroring can put any corner outermost, so all four are compared.
    for (const Vector2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect parent = ParentRect();
    if (axis == Axis::Horizontal) {
        // GetRect solved for sizeDelta: size 300 in a fully stretched 400 gives -100.
        sizeDelta.x = size - parent.width * (anchorMax.x - anchorMin.x);
    } else {
        sizeDelta.y = size - parent.height * (anchorMax.y - anchorMin.y);
    }
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

}  // namespace engine
