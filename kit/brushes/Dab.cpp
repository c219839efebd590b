#include "kit/brushes/Dab.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kit {

void StrokeMask::Reset() {
    const engine::RectInt r = engine::RectInt::Intersect(_touched, {0, 0, _width, _height});
    if (!r.IsEmpty())
        for (int y = r.y; y < r.yMax(); ++y) std::memset(Row(y) + r.x, 0, static_cast<std::size_t>(r.width));
    _touched = {};
}

engine::RectInt DabBounds(const DabShape& dab, int width, int height) {
    const float reach = dab.radius + 1;
    const int x0 = static_cast<int>(std::floor(dab.centre.x - reach));
    const int y0 = static_cast<int>(std::floor(dab.centre.y - reach));
    const int x1 = static_cast<int>(std::ceil(dab.centre.x + reach));
    const int y1 = static_cast<int>(std::ceil(dab.centre.y + reach));
    return engine::RectInt::Intersect({x0, y0, x1 - x0, y1 - y0}, {0, 0, width, height});
}

namespace {

inline void SourceColour(const PaintSource& source, int x, int y, std::uint8_t out[4]) {
    switch (source.kind) {
    case PaintSource::Kind::Solid:
        std::memcpy(out, source.rgba, 4);
        return;
    case PaintSource::Kind::PageImage: {
        const engine::Texture& img = *source.image;
        std::memcpy(out, img.PixelAt(std::min(x, img.GetWidth() - 1), std::min(y, img.GetHeight() - 1)), 4);
        return;
    }
    case PaintSource::Kind::Tiled: {
        const engine::Texture& img = *source.image;
        const std::uint8_t* p = img.PixelAt(x % img.GetWidth(), y % img.GetHeight());
        for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((p[c] * source.rgba[c] + 127) / 255);
        // A transparent texel shows the tint, so a pattern with holes still paints a full line.
        const int a = p[3];
        for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>((out[c] * a + source.rgba[c] * (255 - a) + 127) / 255);
        out[3] = 255;
        return;
    }
    }
}

// Raises a pixel from the coverage it had to `cover`, keeping what earlier dabs of the stroke did.
inline void Raise(std::uint8_t* px, std::uint8_t& had, int cover, const std::uint8_t colour[4]) {
    if (cover <= had) return;
    const int t = ((cover - had) * 256) / (255 - had);
    for (int c = 0; c < 4; ++c) px[c] = static_cast<std::uint8_t>(px[c] + (((colour[c] - px[c]) * t + (t > 0 ? 128 : 0)) >> 8));
    had = static_cast<std::uint8_t>(cover);
}

}  // namespace

engine::RectInt StampDab(engine::Texture& target, StrokeMask& mask, const DabShape& dab, const PaintSource& source,
                         RegionLimit limit, const engine::Texture* grain) {
    const engine::RectInt box = DabBounds(dab, target.GetWidth(), target.GetHeight());
    if (box.IsEmpty() || dab.radius <= 0 || dab.opacity <= 0) return {};
    if (source.kind != PaintSource::Kind::Solid && source.image == nullptr) return {};
    mask.Touch(box);
    const float r = dab.radius;
    // The profile falls from full at `inner` to nothing half a pixel past the radius; for a hard
    // dab that last pixel of ramp is the anti-aliasing.
    const float edge = r + 0.5f;
    const float inner = std::clamp(dab.hardness, 0.0f, 1.0f) * r;
    const float falloff = edge - inner;
    const float opacity = std::clamp(dab.opacity, 0.0f, 1.0f) * 255.0f;
    std::uint8_t colour[4];
    for (int y = box.y; y < box.yMax(); ++y) {
        const float dy = (y + 0.5f) - dab.centre.y;
        std::uint8_t* cov = mask.Row(y);
        const std::uint32_t* ids = limit.map != nullptr ? limit.map->Row(y) : nullptr;
        std::uint8_t* row = target.PixelAt(0, y);
        for (int x = box.x; x < box.xMax(); ++x) {
            if (ids != nullptr && ids[x] != limit.region) continue;
            const float dx = (x + 0.5f) - dab.centre.x;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d >= edge) continue;
            float a = d <= inner ? 1.0f : (edge - d) / falloff;
            a = std::clamp(a, 0.0f, 1.0f);
            a = a * a * (3 - 2 * a);
            float cover = a * opacity;
            if (grain != nullptr) cover *= grain->PixelAt(x % grain->GetWidth(), y % grain->GetHeight())[0] / 255.0f;
            const int c8 = static_cast<int>(cover + 0.5f);
            if (c8 <= cov[x]) continue;
            SourceColour(source, x, y, colour);
            Raise(row + static_cast<std::size_t>(x) * 4, cov[x], c8, colour);
        }
    }
    return box;
}

std::vector<engine::Vector2> InterpolateDabs(engine::Vector2 from, engine::Vector2 to, float spacing, float& carry) {
    std::vector<engine::Vector2> dabs;
    spacing = std::max(spacing, 0.5f);
    const float length = engine::Vector2::Distance(from, to);
    if (length <= 0) return dabs;
    float at = spacing - carry;
    while (at <= length) {
        dabs.push_back(engine::Vector2::Lerp(from, to, at / length));
        at += spacing;
    }
    carry = length - (at - spacing);
    return dabs;
}

engine::RectInt StampImage(engine::Texture& target, const engine::Texture& image, engine::Vector2 centre, float size,
                           const std::uint8_t tint[4], RegionLimit limit) {
    const int iw = image.GetWidth();
    const int ih = image.GetHeight();
    if (iw <= 0 || ih <= 0 || size <= 0) return {};
    const float scale = size / static_cast<float>(std::max(iw, ih));
    const float w = iw * scale;
    const float h = ih * scale;
    const int x0 = static_cast<int>(std::floor(centre.x - w / 2));
    const int y0 = static_cast<int>(std::floor(centre.y - h / 2));
    const engine::RectInt box = engine::RectInt::Intersect(
        {x0, y0, static_cast<int>(std::ceil(w)) + 1, static_cast<int>(std::ceil(h)) + 1},
        {0, 0, target.GetWidth(), target.GetHeight()});
    for (int y = box.y; y < box.yMax(); ++y) {
        const float v = ((y + 0.5f) - (centre.y - h / 2)) / scale;
        if (v < 0 || v >= ih) continue;
        const std::uint32_t* ids = limit.map != nullptr ? limit.map->Row(y) : nullptr;
        for (int x = box.x; x < box.xMax(); ++x) {
            if (ids != nullptr && ids[x] != limit.region) continue;
            const float u = ((x + 0.5f) - (centre.x - w / 2)) / scale;
            if (u < 0 || u >= iw) continue;
            const std::uint8_t* s = image.PixelAt(static_cast<int>(u), static_cast<int>(v));
            const int a = s[3] * tint[3] / 255;
            if (a == 0) continue;
            std::uint8_t* d = target.PixelAt(x, y);
            for (int c = 0; c < 3; ++c) {
                const int src = s[c] * tint[c] / 255;
                d[c] = static_cast<std::uint8_t>((src * a + d[c] * (255 - a) + 127) / 255);
            }
            d[3] = static_cast<std::uint8_t>(a + d[3] * (255 - a) / 255);
        }
    }
    return box;
}

}  // namespace kit
