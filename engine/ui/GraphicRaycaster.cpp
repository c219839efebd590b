/*
 * Finds the graphics under a screen point, topmost first. RaycastAll takes the canvases from top
 * to bottom and has Collect walk the objects of each; a graphic becomes a hit when it is a target,
 * its rectangle holds the point, no mask on it or above it cuts the point off and no group turns
 * raycasts off. The rectangle test reads transforms as they stand, so Collect syncs each rectangle
 * on the way down, parents before children.
 */
#include "engine/ui/GraphicRaycaster.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {
namespace {

bool LocalRectContains(RectTransform& rect, Vector2 screenPoint) {
    const Affine2D world = rect.GetTransform().LocalToWorld();
    // A zero determinant, as from a scale of 0, has no inverse; such a rectangle is flattened and
    // holds no point.
    if (world.a * world.d - world.b * world.c == 0) return false;
    const Vector2 local = world.Inverse().Apply(screenPoint);
    const Rect r = rect.GetRect();
    return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

// Walks a canvas in drawing order, keeping the rectangles up to date on the way down, and collects
// the graphics that take hits at the point. Canvases with their own sorting are walked on their own.
void Collect(SceneObject& object, Canvas& sortingCanvas, Vector2 point, std::vector<RaycastResult>& hits, int& depth) {
    if (!object.IsActiveInHierarchy()) return;
    if (auto* canvas = object.GetComponent<Canvas>(); canvas != nullptr && canvas != &sortingCanvas) {
        if (!canvas->IsEnabled() || canvas->SortingCanvas() == canvas) return;
    }
    auto* rect = object.GetComponent<RectTransform>();
    if (rect != nullptr) rect->Sync();
    if (auto* graphic = object.GetComponent<Graphic>(); graphic != nullptr && rect != nullptr) {
        // Counted for graphics that take no hits too, so depth is the place in drawing order:
        // background 0, label 1, button 2.
        const int order = depth++;
        if (graphic->IsActiveAndEnabled() && graphic->raycastTarget && LocalRectContains(*rect, point) &&
            IsPointUnmasked(object, point) && BlocksRaycasts(object)) {
            RaycastResult hit;
            hit.object = &object;
            hit.graphic = graphic;
            hit.sortingOrder = sortingCanvas.sortingOrder;
            hit.depth = order;
            hit.screenPosition = point;
            hits.push_back(std::move(hit));
        }
    }
    for (SceneObject* child : object.GetChildren()) Collect(*child, sortingCanvas, point, hits, depth);
}

}  // namespace

bool RectContainsScreenPoint(RectTransform& rect, Vector2 screenPoint) {
    rect.GetWorldCorners();
    return LocalRectContains(rect, screenPoint);
}

bool IsPointUnmasked(SceneObject& object, Vector2 screenPoint) {
    // Starts at the object itself, so a mask on it counts as well; with nested masks the point
    // must lie inside every enabled one.
    for (SceneObject* o = &object; o != nullptr; o = o->GetParent()) {
        auto* mask = o->GetComponent<RectMask2D>();
        if (mask == nullptr || !mask->IsActiveAndEnabled()) continue;
        auto* rect = o->GetComponent<RectTransform>();
        if (rect != nullptr && !LocalRectContains(*rect, screenPoint)) return false;
    }
    return true;
}

bool BlocksRaycasts(SceneObject& object) {
    for (SceneObject* o = &object; o != nullptr; o = o->GetParent()) {
        auto* group = o->GetComponent<CanvasGroup>();
        if (group == nullptr || !group->IsActiveAndEnabled()) continue;
        if (!group->blocksRaycasts) return false;
        // Tested after the group's own flag, so a group that ignores its parents can still turn
        // raycasts off for its subtree.
        if (group->ignoreParentGroups) break;
    }
    return true;
}

std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) {
    std::vector<RaycastResult> all;
    std::vector<Canvas*> canvases = Canvas::SortedRootCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = **it;
        if (auto* rect = canvas.GetSceneObject().GetComponent<RectTransform>()) rect->GetWorldCorners();
        std::vector<RaycastResult> hits;
        int depth = 0;
        Collect(canvas.GetSceneObject(), canvas, screenPoint, hits, depth);
        // Depth restarts at 0 for each canvas, so it orders hits within one canvas only; the loop
        // over the canvases orders the rest.
        std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
        for (auto& h : hits) all.push_back(std::move(h));
    }
    return all;
}

}  // namespace engine
