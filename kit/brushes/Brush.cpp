/*
 * Turns pointer events into dabs on the paint texture. A press prints one dab and a move prints a
 * spaced run from `last`; both go through the virtual Dab into Stroke::Stamp, which runs history,
 * pixel write and upload in that order. Stroke holds references to the canvas and line
 * configuration, so both must outlive it.
 */
#include "kit/brushes/Brush.hpp"

#include <algorithm>
#include <cmath>

#include "kit/CanvasController.hpp"
#include "kit/LineConfig.hpp"

namespace kit {

void ColorBytes(engine::Color color, std::uint8_t out[4]) {
    const float c[4] = {color.r, color.g, color.b, color.a};
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255));
}

Stroke::Stroke(CanvasController& canvas, LineConfig& line, engine::Vector2 start, std::uint32_t region)
    : last(start), _canvas(canvas), _line(line), _start(start), _region(region) {}

engine::Texture& Stroke::Paint() const { return *_canvas.PaintTexture(); }
const engine::Texture& Stroke::Start() const { return *_canvas.StartTexture(); }
const RegionMap* Stroke::Regions() const { return _canvas.Regions(); }
StrokeMask& Stroke::Mask(int index) const { return _canvas.Mask(index); }

RegionLimit Stroke::Limit(bool regionLimited) const {
    const RegionMap* map = Regions();
    // The default limit has a null map, which makes StampDab skip its per-pixel area test.
    if (!regionLimited || map == nullptr || _region == 0) return {};
    return {map, _region};
}

void Stroke::WillChange(engine::RectInt rect) const { _canvas.GetHistory().WillChange(rect); }

void Stroke::Changed(engine::RectInt rect) const {
    if (!rect.IsEmpty()) _canvas.PaintTexture()->MarkChanged(rect);
}

void Stroke::Stamp(const DabShape& dab, const PaintSource& source, RegionLimit limit, const engine::Texture* grain,
                   int mask) const {
    engine::Texture& paint = Paint();
    // StampDab works from the same bounds, so the recorded rectangle covers what it writes.
    const engine::RectInt box = DabBounds(dab, paint.GetWidth(), paint.GetHeight());
    if (box.IsEmpty()) return;
    WillChange(box);
    Changed(StampDab(paint, Mask(mask), dab, source, limit, grain));
}

float DabBrush::Radius(const Stroke& stroke) const { return std::max(0.5f, stroke.Line().size / 2); }

PaintSource DabBrush::Source(const Stroke& stroke) const {
    PaintSource source;
    ColorBytes(stroke.Line().color, source.rgba);
    return source;
}

void DabBrush::Dab(Stroke& stroke, engine::Vector2 centre) {
    stroke.Stamp({centre, Radius(stroke), hardness, opacity}, Source(stroke), stroke.Limit(regionLimited), Grain(stroke));
}

void DabBrush::OnPointerDown(Stroke& stroke, engine::Vector2 point) {
    stroke.last = point;
    stroke.carry = 0;
    Dab(stroke, point);
}

void DabBrush::OnPointerMove(Stroke& stroke, engine::Vector2 point) {
    // With size 40 and spacing 0.25 the step is 5 pixels: a 12 pixel move prints at 5 and 10 and
    // leaves carry 2, so the next move prints after 3.
    for (engine::Vector2 centre : InterpolateDabs(stroke.last, point, Radius(stroke) * spacing, stroke.carry))
        Dab(stroke, centre);
    stroke.last = point;
}

}  // namespace kit
