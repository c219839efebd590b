/*
 * Fills on touch down alone, in one step. The pixels to fill come as row spans from the area map,
 * the outline or the paint itself, tried in that order, and all three then share the same
 * recording, filling and upload.
 */
#include "kit/brushes/BucketBrush.hpp"

#include <cstring>

#include "kit/CanvasController.hpp"
#include "kit/FloodFill.hpp"
#include "kit/LineConfig.hpp"

namespace kit {

void BucketBrush::OnPointerDown(Stroke& stroke, engine::Vector2 point) {
    engine::Texture& paint = stroke.Paint();
    const int x = static_cast<int>(point.x);
    const int y = static_cast<int>(point.y);
    if (x < 0 || y < 0 || x >= paint.GetWidth() || y >= paint.GetHeight()) return;
    std::uint8_t rgba[4];
    ColorBytes(stroke.Line().color, rgba);
    // Alpha is fixed at 255, so the line colour's own alpha has no effect on a fill.
    const std::uint32_t color = PackColor(rgba[0], rgba[1], rgba[2], 255);

    std::vector<Span> local;
    const std::vector<Span>* spans = &local;
    engine::RectInt bounds;
    // Region 0 means the touch met no area, so even a page with a map then falls through to the
    // flood fills.
    if (const RegionMap* map = stroke.Regions(); map != nullptr && stroke.Region() != 0) {
        spans = &map->Spans(stroke.Region());
        bounds = map->Bounds(stroke.Region());
    } else if (const engine::Texture* outline = stroke.Canvas().OutlineTexture().get();
               outline != nullptr && outline->GetWidth() == paint.GetWidth() && outline->GetHeight() == paint.GetHeight()) {
        local = FloodFillInsideOutline(*outline, x, y);
    } else {
        std::uint32_t seed;
        std::memcpy(&seed, paint.PixelAt(x, y), 4);
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(paint.Pixels().data());
        const int width = paint.GetWidth();
        local = ScanlineFloodFill(width, paint.GetHeight(), x, y,
                                  [&](int px, int py) { return pixels[static_cast<std::size_t>(py) * width + px] == seed; });
    }
    if (spans->empty()) return;
    // Only the map supplies bounds; flood fills gather them here. x1 is exclusive: a span from 3
    // to 7 is 4 pixels wide.
    if (bounds.IsEmpty())
        for (const Span& s : *spans) bounds = engine::RectInt::Union(bounds, {s.x0, s.y, s.x1 - s.x0, 1});
    // Must come before FillSpans, while the old pixels are still there to record.
    stroke.WillChange(bounds);
    stroke.Changed(FillSpans(paint, *spans, color));
}

}  // namespace kit
