/*
 * Keeps a zoom and a centre in page pixels, from which the view's size and corner are derived on
 * demand. Moves and zooms end in Clamp, which holds the view inside the page.
 */
#include "kit/CanvasCamera.hpp"

#include <algorithm>

namespace kit {

void CanvasCamera::SetPage(engine::Vector2 size) {
    // At least one pixel a side, because UvRect divides by the page size.
    _page = {std::max(size.x, 1.0f), std::max(size.y, 1.0f)};
    Reset();
}

void CanvasCamera::Reset() {
    zoom = 1;
    centre = _page / 2;
}

engine::Vector2 CanvasCamera::ViewOrigin() const { return centre - ViewSize() / 2; }

void CanvasCamera::ZoomAround(engine::Vector2 pagePoint, float factor) {
    const engine::Vector2 size = ViewSize();
    const engine::Vector2 at{(pagePoint.x - ViewOrigin().x) / size.x, (pagePoint.y - ViewOrigin().y) / size.y};
    zoom = std::clamp(zoom * factor, 1.0f, std::max(maxZoom, 1.0f));
    const engine::Vector2 next = ViewSize();
    // Solves for the corner that leaves the point at the same fraction of the view. On a 1024 by
    // 576 page, doubling zoom 1 around (256, 144) gives corner (128, 72).
    const engine::Vector2 origin{pagePoint.x - at.x * next.x, pagePoint.y - at.y * next.y};
    centre = origin + next / 2;
    Clamp();
}

void CanvasCamera::Pan(engine::Vector2 pageDelta) {
    centre += pageDelta;
    Clamp();
}

void CanvasCamera::Clamp() {
    zoom = std::clamp(zoom, 1.0f, std::max(maxZoom, 1.0f));
    const engine::Vector2 half = ViewSize() / 2;
    // At zoom 1 both bounds meet at the page's middle.
    centre.x = std::clamp(centre.x, half.x, _page.x - half.x);
    centre.y = std::clamp(centre.y, half.y, _page.y - half.y);
}

engine::Rect CanvasCamera::UvRect() const {
    const engine::Vector2 origin = ViewOrigin();
    const engine::Vector2 size = ViewSize();
    return {origin.x / _page.x, 1 - (origin.y + size.y) / _page.y, size.x / _page.x, size.y / _page.y};
}

engine::Vector2 CanvasCamera::ViewToPage(engine::Vector2 fraction) const {
    const engine::Vector2 size = ViewSize();
    return ViewOrigin() + engine::Vector2{fraction.x * size.x, fraction.y * size.y};
}

}  // namespace kit
