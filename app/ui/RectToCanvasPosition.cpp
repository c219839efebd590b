#include "app/ui/RectToCanvasPosition.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "kit/CanvasController.hpp"

namespace wobblo {

// Another layout may have moved the canvas in the meantime, so the next LateUpdate applies even an
// unchanged rectangle.
void RectToCanvasPosition::OnEnable() { _applied = false; }

void RectToCanvasPosition::LateUpdate() {
    auto* own = GetSceneObject().GetComponent<engine::RectTransform>();
    if (own == nullptr) return;
    const engine::Rect now = own->GetWorldRect();
    if (_applied && now == _last) return;
    Apply();
}

void RectToCanvasPosition::Apply() {
    auto* own = GetSceneObject().GetComponent<engine::RectTransform>();
    kit::CanvasController* canvas = _rt.Get();
    if (own == nullptr || canvas == nullptr) return;
    auto* target = canvas->GetSceneObject().GetComponent<engine::RectTransform>();
    engine::SceneObject* parent = canvas->GetSceneObject().GetParent();
    auto* parentRect = parent != nullptr ? parent->GetComponent<engine::RectTransform>() : nullptr;
    if (target == nullptr || parentRect == nullptr) return;
    const engine::Rect world = own->GetWorldRect();
    // Whole pixels on screen, fractions dropped, as the painting view is drawn in pixels.
    const engine::Vector2 worldMin{std::floor(world.x), std::floor(world.y)};
    const engine::Vector2 worldMax{std::floor(world.xMax()), std::floor(world.yMax())};
    // Under a mirrored (right-to-left) screen the screen's left edge is the parent's right one.
    const engine::Vector2 a = parent->GetTransform().InverseTransformPoint(worldMin);
    const engine::Vector2 b = parent->GetTransform().InverseTransformPoint(worldMax);
    const engine::Vector2 min{std::min(a.x, b.x), std::min(a.y, b.y)};
    const engine::Vector2 max{std::max(a.x, b.x), std::max(a.y, b.y)};
    const engine::Rect space = parentRect->GetRect();
    target->anchorMin = target->anchorMax = {0, 0};
    target->pivot = {0, 0};
    target->anchoredPosition = {min.x - space.x, min.y - space.y};
    target->sizeDelta = {max.x - min.x, max.y - min.y};
    // The canvas may have fitted its page earlier in this frame, to its old place.
    canvas->FitPage();
    _last = world;
    _applied = true;
}

}  // namespace wobblo
