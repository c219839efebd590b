/*
 * Drifts the children of each layer along one axis and puts those that have left the rectangle
 * back on the side they came from. Start measures the rectangle and collects the children, so
 * layers must be filled in before it, and children added later do not move. Update shifts the
 * objects and then calls Reposition, which takes the direction from SpeedRatio alone; Speed
 * therefore has to be positive for the exit test to match the movement.
 */
#include "app/ui/ParallaxUGUI.hpp"

#include <algorithm>
#include <random>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"

namespace wobblo {
namespace {

float Uniform(float a, float b) {
    static thread_local std::mt19937 random{std::random_device{}()};
    // The distribution requires its lower bound first, and callers may pass the bounds reversed,
    // for instance when an object is larger than the rectangle.
    if (a > b) std::swap(a, b);
    return std::uniform_real_distribution<float>(a, b)(random);
}

float& Along(engine::Vector2& v, bool horizontal) { return horizontal ? v.x : v.y; }

}  // namespace

void ParallaxUGUI::Start() {
    auto* own = GetComponent<engine::RectTransform>();
    if (own == nullptr) return;
    const engine::Rect rect = own->GetRect();
    ScreenBounds = {rect.Center(), rect.Size()};
    for (ParallaxElement& element : Layers) {
        const bool h = element.isHorizontal;
        // Edges are in this object's own space and overwrite whatever was set on the element
        // before.
        element.MinEdge = h ? rect.x : rect.y;
        element.MaxEdge = h ? rect.xMax() : rect.yMax();
        element.ScreenRect = rect;
        element.ObjectsInLayer.clear();
        if (engine::SceneObject* layer = element.Layer.Get()) {
            for (engine::SceneObject* child : layer->GetChildren()) element.ObjectsInLayer.emplace_back(child);
        }
    }
}

void ParallaxUGUI::Update() {
    if (!StartParallax) return;
    for (ParallaxElement& element : Layers) {
        const float step = element.SpeedRatio * engine::Time::DeltaTime() * Speed;
        for (auto& ref : element.ObjectsInLayer) {
            engine::SceneObject* object = ref.Get();
            auto* rect = object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
            if (rect != nullptr) Along(rect->anchoredPosition, element.isHorizontal) += step;
        }
        Reposition(element);
    }
}

void ParallaxUGUI::Reposition(ParallaxElement& element) {
    const bool h = element.isHorizontal;
    const engine::Rect& screen = element.ScreenRect;
    for (auto it = element.ObjectsInLayer.rbegin(); it != element.ObjectsInLayer.rend(); ++it) {
        engine::SceneObject* object = it->Get();
        auto* rect = object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
        if (rect == nullptr) continue;
        // localPosition is read below, after Update has changed anchoredPosition, so the two have
        // to agree first.
        rect->Sync();
        const engine::Rect own = rect->GetRect();
        const engine::Vector3 local = object->GetTransform().localPosition;
        // The rectangle is relative to the pivot, so adding the local position gives the object's
        // edge in its parent's space: local.x 500 with own.x -100 and width 200 spans 400 to 600.
        const float min = (h ? local.x + own.x : local.y + own.y);
        const float size = h ? own.width : own.height;
        const float max = min + size;
        const bool movingForward = element.SpeedRatio > 0;
        // The whole object must be outside: moving forward, its rear edge has to reach MaxEdge.
        // With a ratio of zero nothing counts as having left.
        const bool left = movingForward ? min >= element.MaxEdge : element.SpeedRatio < 0 && max <= element.MinEdge;
        if (!left) continue;

        float along = 0;
        if (element.RepositionMode == RepositionModes::InfiniteScroll) {
            // Half the size places a centred object just outside the entry edge: MinEdge -400 and
            // size 200 give -500, so it spans -600 to -400 and drifts in without popping up.
            along = movingForward ? element.MinEdge - size / 2 : element.MaxEdge + size / 2;
        } else {
            if (h) {
                // The random place lies up to a rectangle's width further out, which varies the
                // time until the object returns. MinEdge -400, width 800 and size 200 give -1100
                // to -500.
                along = movingForward ? Uniform(element.MinEdge - screen.width + size / 2, element.MinEdge - size / 2)
                                      : Uniform(element.MaxEdge + size / 2, element.MaxEdge + screen.width - size / 2);
                // The other axis is drawn anew as well, with half the height kept from both edges
                // so that a centred object fits inside.
                rect->anchoredPosition.y = Uniform(screen.y + own.height / 2, screen.yMax() - own.height / 2);
            } else {
                along = movingForward ? Uniform(element.MinEdge - size / 2, element.MinEdge - screen.height - size / 2)
                                      : Uniform(screen.yMax() + size / 2, screen.yMax() + screen.height - size);
                rect->anchoredPosition.x = Uniform(screen.x + own.width / 2, screen.xMax() - own.width / 2);
            }
        }
        Along(rect->anchoredPosition, h) = along;
    }
}

}  // namespace wobblo
