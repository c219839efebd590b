/*
 * Places the child pages one page length apart and slides them all by the same distance until the
 * chosen one stands at 0. OnCreate orders them once, and BringPageToView then works from the
 * positions it finds. Both take the page length from PageSize, which is 0 without a canvas scaler,
 * and then no slide starts.
 */
#include "app/ui/lists/UIPagination.hpp"

#include <vector>

#include "engine/tween/Shortcuts.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"

namespace wobblo {

using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;

float UIPagination::PageSize() const {
    const Vector2 page = canvasScaler ? canvasScaler->referenceResolution : Vector2{};
    return IsHorizontal ? page.x : page.y;
}

void UIPagination::OrderPages() {
    const float page = PageSize();
    const std::vector<SceneObject*> children = GetSceneObject().GetChildren();
    const auto n = static_cast<int>(children.size());
    for (int i = 0; i < n; ++i) {
        auto* rect = children[i]->GetComponent<RectTransform>();
        if (rect == nullptr) continue;
        // Three pages of 1080 land at 2160, 1080 and 0. A child without a RectTransform is not
        // moved but still uses up its slot.
        const float along = page * static_cast<float>(n - 1 - i);
        rect->anchoredPosition = IsHorizontal ? Vector2{along, 0} : Vector2{0, along};
    }
}

void UIPagination::BringPageToView(RectTransform* t) {
    const float page = PageSize();
    if (t == nullptr || page == 0) return;
    const float a = IsHorizontal ? t->anchoredPosition.x : t->anchoredPosition.y;
    // Choosing the page at 1080 shifts every page by -1080, so the one at 2160 ends at 1080 and
    // the one at 0 ends at -1080.
    const float shift = -(a / page) * page;
    for (SceneObject* child : GetSceneObject().GetChildren()) {
        auto* rect = child->GetComponent<RectTransform>();
        if (rect == nullptr) continue;
        auto* group = child->GetComponent<engine::CanvasGroup>();
        if (group == nullptr) group = child->AddComponent<engine::CanvasGroup>();
        // The tween callbacks run later, when the page may be gone, so they hold a Ref and test it
        // before use.
        engine::Ref<engine::CanvasGroup> groupRef(group);
        const Vector2 from = rect->anchoredPosition;
        const Vector2 to = IsHorizontal ? Vector2{from.x + shift, from.y} : Vector2{from.x, from.y + shift};
        engine::tween::AnchorMove(*rect, to, PageSlideSpeed)
            .OnStart([groupRef] {
                if (groupRef) groupRef->interactable = false;
            })
            .OnComplete([groupRef] {
                if (groupRef) groupRef->interactable = true;
            });
    }
}

}  // namespace wobblo
