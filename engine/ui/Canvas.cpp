#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/ui/LayoutDirection.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISystem.hpp"

namespace engine {
namespace {
unsigned long long nextCanvasIndex = 0;
}

void Canvas::OnCreate() {
    _creationIndex = ++nextCanvasIndex;
    UISystem::Install();
    if (GetSceneObject().GetComponent<RectTransform>() == nullptr) GetSceneObject().AddComponent<RectTransform>();
    // Placed at once, so that code measuring the canvas in this same frame sees the screen.
    ApplyScreen(Screen::Width(), Screen::Height());
}

bool Canvas::IsRootCanvas() const {
    SceneObject* parent = GetSceneObject().GetParent();
    return parent == nullptr || parent->GetComponentInParent<Canvas>() == nullptr;
}

// Walks up to the nearest canvas that sorts for itself. The recursion ends at the root at the
// latest, and a canvas that isn't a root has a parent canvas, so the lookup can't give null.
Canvas* Canvas::SortingCanvas() {
    if (IsRootCanvas() || overrideSorting) return this;
    return GetSceneObject().GetParent()->GetComponentInParent<Canvas>()->SortingCanvas();
}

void Canvas::ApplyScreen(int width, int height) {
    if (!IsRootCanvas()) return;
    auto* scaler = GetSceneObject().GetComponent<CanvasScaler>();
    _scaleFactor = scaler != nullptr ? scaler->ComputeScale(width, height) : 1.0f;
    if (_scaleFactor <= 0) _scaleFactor = 1;
    auto* rect = GetSceneObject().GetComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = {static_cast<float>(width) / _scaleFactor, static_cast<float>(height) / _scaleFactor};
    Transform& transform = GetTransform();
    transform.localEulerAngles = {};
    transform.localScale = {_scaleFactor, _scaleFactor, 1};
    // The whole screen turns about its middle line (the rectangle's pivot) when it reads right to left.
    transform.mirrored = LayoutDirection::RightToLeft();
    transform.mirrorAxis = 0;
    // A root has no parent rectangle, so its anchored position is its place on the screen.
    rect->anchoredPosition = {static_cast<float>(width) / 2, static_cast<float>(height) / 2};
    // Sync places the transform; writing it here first would read as a direct move once synced.
    rect->Sync();
}

std::vector<Canvas*> Canvas::SortedRootCanvases() {
    std::vector<Canvas*> canvases;
    // Nested canvases with overrideSorting are their own sorting canvas, so they are listed beside
    // the roots.
    for (Canvas* c : Engine::Current().FindObjectsByType<Canvas>())
        if (c->IsActiveAndEnabled() && c->SortingCanvas() == c) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Equal orders keep creation order, the later canvas coming last.
        return a->_creationIndex < b->_creationIndex;
    });
    return canvases;
}

void CanvasScaler::OnCreate() {
    if (auto* canvas = GetComponent<Canvas>(); canvas != nullptr && canvas->IsActiveAndEnabled()) {
        canvas->ApplyScreen(Screen::Width(), Screen::Height());
    }
}

float CanvasScaler::ComputeScale(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        return scaleFactor;
    }
    // Blending logarithms treats doubling and halving evenly. With a 1000 by 500 reference, a 2000
    // by 500 screen and a match of 0.5, the logs 1 and 0 blend to 0.5, a scale of about 1.41.
    const double logWidth = std::log2(screenWidth / static_cast<double>(referenceResolution.x));
    const double logHeight = std::log2(screenHeight / static_cast<double>(referenceResolution.y));
    const double blend = logWidth + (logHeight - logWidth) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return static_cast<float>(std::pow(2.0, blend));
}

}  // namespace engine
