/*
 * Lays out a tree of rectangles one axis at a time. ForceRebuild flattens the active tree into a
 * single list, parents first, and both axes reuse it. CalculateInputs runs over the list
 * backwards, so children have worked out their inputs before their parent does; ApplyLayout runs
 * forwards, so a parent has its size before its children are handled. RunPass starts this from
 * each active root canvas.
 */
#include "engine/ui/UILayout.hpp"

#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/ContentSizeFitter.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {
namespace {

// Parents come before their children, so walking it backwards visits children first.
void CollectActive(SceneObject& object, std::vector<RectTransform*>& out) {
    // Stopping here leaves out the whole subtree of an inactive object, not just the object.
    if (!object.IsActiveInHierarchy()) return;
    // An object without a RectTransform adds nothing to the list, but its children are still
    // visited.
    if (auto* rect = object.GetComponent<RectTransform>()) out.push_back(rect);
    for (SceneObject* child : object.GetChildren()) CollectActive(*child, out);
}

void CalculateInputs(RectTransform& rect, int axis) {
    for (const auto& c : rect.GetSceneObject().Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        // One object may carry several layout elements, and each enabled one is asked.
        if (auto* element = dynamic_cast<ILayoutElement*>(c.get())) {
            if (axis == 0) {
                element->CalculateLayoutInputHorizontal();
            } else {
                element->CalculateLayoutInputVertical();
            }
        }
    }
}

void ApplyLayout(RectTransform& rect, int axis) {
    SceneObject& object = rect.GetSceneObject();
    // An object first takes its own size, then places its children within it.
    for (ContentSizeFitter* fitter : object.GetComponents<ContentSizeFitter>())
        if (fitter->IsActiveAndEnabled()) fitter->SetLayout(axis);
    for (LayoutGroup* group : object.GetComponents<LayoutGroup>()) {
        if (!group->IsActiveAndEnabled()) continue;
        if (axis == 0) {
            group->SetLayoutHorizontal();
        } else {
            group->SetLayoutVertical();
        }
    }
}

}  // namespace

void UILayout::ForceRebuild(RectTransform& root) {
    std::vector<RectTransform*> rects;
    CollectActive(root.GetSceneObject(), rects);
    // The chain above decides the root's own rectangle.
    root.GetWorldCorners();
    // Axis 0 finishes both walks before axis 1 starts, so a height may depend on a width that is
    // already applied.
    for (int axis = 0; axis < 2; ++axis) {
        for (auto it = rects.rbegin(); it != rects.rend(); ++it) CalculateInputs(**it, axis);
        for (RectTransform* rect : rects) ApplyLayout(*rect, axis);
    }
    for (RectTransform* rect : rects) rect->Sync();
}

void UILayout::RunPass() {
    if (!Engine::HasCurrent()) return;
    for (Canvas* canvas : Engine::Current().FindObjectsByType<Canvas>()) {
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
        canvas->ApplyScreen(Screen::Width(), Screen::Height());
        if (auto* rect = canvas->GetComponent<RectTransform>()) ForceRebuild(*rect);
    }
}

}  // namespace engine
