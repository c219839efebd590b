/*
 * Does the rectangle arithmetic and colour conversion behind Texture and keeps its record of
 * edits. MarkChanged raises the version and grows one dirty rectangle; an uploader passes the
 * version it last uploaded to DirtyRectSince, then calls ClearDirty to start afresh. SetPixel
 * leaves that record alone, so its callers finish with MarkChanged, whereas Fill marks the whole
 * picture itself.
 */
#include "engine/graphics/Texture.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {
std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

RectInt RectInt::Union(RectInt a, RectInt b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

RectInt RectInt::Intersect(RectInt a, RectInt b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that merely touch share no pixel and come out empty.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

Color Texture::GetPixel(int x, int y) const {
    const std::uint8_t* p = PixelAt(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color color) {
    std::uint8_t* p = PixelAt(x, y);
    p[0] = Channel(color.r);
    p[1] = Channel(color.g);
    p[2] = Channel(color.b);
    p[3] = Channel(color.a);
}

void Texture::Fill(Color color) {
    const std::uint8_t rgba[4] = {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    // A whole pixel at a time: a page is millions of them, and a byte loop with a modulo is slow.
    std::uint32_t pixel;
    std::memcpy(&pixel, rgba, sizeof pixel);
    for (std::size_t i = 0; i + 4 <= _pixels.size(); i += 4) std::memcpy(_pixels.data() + i, &pixel, sizeof pixel);
    MarkChanged();
}

void Texture::MarkChanged() { MarkChanged({0, 0, _width, _height}); }

void Texture::MarkChanged(RectInt changed) {
    ++_version;
    _dirty = RectInt::Union(_dirty, RectInt::Intersect(changed, {0, 0, _width, _height}));
}

std::optional<RectInt> Texture::DirtyRectSince(unsigned long long version) const {
    // Edits older than _dirtyBase are no longer in _dirty, so another version gets no partial
    // answer.
    if (version != _dirtyBase) return std::nullopt;
    return _dirty;
}

void Texture::ClearDirty() {
    _dirtyBase = _version;
    _dirty = {};
}

}  // namespace engine
