#pragma once

#include "engine/math/Rect.hpp"
#include "engine/math/Vector.hpp"

namespace kit {

// The part of the page the canvas shows: a zoom (1 shows the whole page) and the page point at the
// middle of the view, in page pixels (rows from the top). The view never leaves the page.
class CanvasCamera {
public:
    float zoom = 1;
    float maxZoom = 4;
    engine::Vector2 centre;

    void SetPage(engine::Vector2 size);
    engine::Vector2 PageSize() const { return _page; }
    void Reset();

    engine::Vector2 ViewSize() const { return {_page.x / zoom, _page.y / zoom}; }
    // The view's top-left corner on the page.
    engine::Vector2 ViewOrigin() const;
    // Scales the view by `factor`, keeping `pagePoint` at the same place on screen.
    void ZoomAround(engine::Vector2 pagePoint, float factor);
    // Moves the view over the page by this many page pixels.
    void Pan(engine::Vector2 pageDelta);
    void Clamp();

    // The view as a fraction of the page, y up, as a raw image's texture rectangle takes it.
    engine::Rect UvRect() const;
    // A point of the view (fractions from its top-left corner) on the page.
    engine::Vector2 ViewToPage(engine::Vector2 fraction) const;

private:
    engine::Vector2 _page{1, 1};
};

}  // namespace kit
