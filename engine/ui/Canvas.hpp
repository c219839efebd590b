#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

class RectTransform;

// The root of a tree of UI drawn over the screen. Canvases are drawn in order of their sorting
// order (higher on top), ties in the order they were created; within a canvas, graphics are drawn
// in hierarchy order. A canvas below another canvas draws as part of it unless it overrides the
// sorting.
//
// World space of UI is screen pixels, y up from the bottom-left corner. A root canvas covers the
// screen: its rectangle is the screen divided by the scale factor of its CanvasScaler.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;

    bool IsRootCanvas() const;
    // The canvas whose order this one draws in: itself when root or overriding, else its parent's.
    Canvas* SortingCanvas();
    float ScaleFactor() const { return _scaleFactor; }

    // Places a root canvas over a screen of this size; the scaler (if any) decides the scale.
    void ApplyScreen(int width, int height);

    // Every enabled canvas on an active object, in drawing order (bottom first).
    static std::vector<Canvas*> SortedRootCanvases();

protected:
    void OnCreate() override;

private:
    float _scaleFactor = 1;
    unsigned long long _creationIndex = 0;
};

// Maps a reference resolution to the screen: the scale factor blends the width ratio and the
// height ratio (logarithmically, so that 0.5 treats a screen twice as wide and half as high as
// the reference like the reference).
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920, 1080};
    // 0 follows the width, 1 the height.
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1;

    float ComputeScale(int screenWidth, int screenHeight) const;

protected:
    void OnCreate() override;
};

}  // namespace engine
