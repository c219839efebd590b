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

inline void SourceColor(const PaintSource& source, int x, int y, std::uint8_t out[4]) {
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
//
// The division by 255 - had is a multiplication by a rounded-up reciprocal: exact for every
// numerator up to 255 * 256 and every divisor up to 255, and several times cheaper per pixel.
struct Reciprocals {
    std::uint64_t of[256] = {};
    constexpr Reciprocals() {
        for (std::uint64_t d = 1; d < 256; ++d) of[d] = ((std::uint64_t{1} << 32) + d - 1) / d;
    }
};
constexpr Reciprocals kReciprocals;

// The four bytes of a pixel as four 16-bit lanes of one word, and back.
inline std::uint64_t Spread(std::uint32_t bytes) {
    std::uint64_t v = bytes;
    v = (v | (v << 16)) & 0x0000FFFF0000FFFFull;
    return (v | (v << 8)) & 0x00FF00FF00FF00FFull;
}
inline std::uint32_t Gather(std::uint64_t lanes) {
    lanes = (lanes | (lanes >> 8)) & 0x0000FFFF0000FFFFull;
    return static_cast<std::uint32_t>(lanes | (lanes >> 16));
}

// Each channel moves by t/256 of the way to the colour, rounded: p + ((c - p) * t + 128) / 256
// (rounding down) is (p * (256 - t) + c * t + 128) / 256, whose terms are never negative and
// never pass 16 bits, so all four channels are worked out in one word at once. With t = 0 both
// leave the pixel as it was. `colour` is the paint colour spread into lanes.
inline void Raise(std::uint8_t* px, std::uint8_t& had, int cover, std::uint64_t color) {
    if (cover <= had) return;
    const std::uint64_t t = (static_cast<std::uint64_t>((cover - had) * 256) * kReciprocals.of[255 - had]) >> 32;
    std::uint32_t bytes;
    std::memcpy(&bytes, px, 4);
    const std::uint64_t mixed = Spread(bytes) * (256 - t) + color * t + 0x0080008000800080ull;
    bytes = Gather((mixed >> 8) & 0x00FF00FF00FF00FFull);
    std::memcpy(px, &bytes, 4);
    had = static_cast<std::uint8_t>(cover);
}

inline std::uint64_t SpreadColor(const std::uint8_t color[4]) {
    std::uint32_t bytes;
    std::memcpy(&bytes, color, 4);
    return Spread(bytes);
}

// The coverage of `count` pixels of one row from column x0 on: the smooth step of the profile
// between `edge - falloff` (full) and `edge` (nothing), times the opacity. Inside the full part the
// ramp is above one and clamps to one. The loops have no branches, so they run several pixels at
// a time; without grain the coverage is rounded to bytes in the same loop.
inline float Coverage(int x, float centreX, float dy2, float edge, float falloff, float opacity) {
    const float dx = (x + 0.5f) - centreX;
    const float d = std::sqrt(dx * dx + dy2);
    float a = (edge - d) / falloff;
    a = a > 0.0f ? a : 0.0f;
    a = a < 1.0f ? a : 1.0f;
    a = a * a * (3 - 2 * a);
    return a * opacity;
}

void RowCoverage(float* out, int count, int x0, float centreX, float dy2, float edge, float falloff, float opacity) {
    for (int i = 0; i < count; ++i) out[i] = Coverage(x0 + i, centreX, dy2, edge, falloff, opacity);
}

void RowCoverageBytes(std::uint8_t* out, int count, int x0, float centreX, float dy2, float edge, float falloff,
                      float opacity) {
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<std::uint8_t>(static_cast<int>(Coverage(x0 + i, centreX, dy2, edge, falloff, opacity) + 0.5f));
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
    const bool solid = source.kind == PaintSource::Kind::Solid;
    std::uint8_t color[4] = {};
    if (solid) std::memcpy(color, source.rgba, 4);
    std::uint64_t lanes = SpreadColor(color);
    // A row's coverage is worked out first; only pixels the stroke has not covered as much yet are
    // then painted.
    thread_local std::vector<float> coverage;
    thread_local std::vector<std::uint8_t> coverageBytes;
    coverage.resize(static_cast<std::size_t>(box.width));
    coverageBytes.resize(static_cast<std::size_t>(box.width));
    for (int y = box.y; y < box.yMax(); ++y) {
        const float dy = (y + 0.5f) - dab.centre.y;
        const float dy2 = dy * dy;
        // Past the edge every pixel's coverage rounds to nothing: the row, or its ends, are skipped.
        if (dy2 >= edge * edge) continue;
        const float half = std::sqrt(edge * edge - dy2) + 1;
        const int x0 = std::max(box.x, static_cast<int>(std::floor(dab.centre.x - half)));
        const int x1 = std::min(box.xMax(), static_cast<int>(std::ceil(dab.centre.x + half)));
        const int count = x1 - x0;
        if (count <= 0) continue;
        std::uint8_t* cov = mask.Row(y) + x0;
        const std::uint32_t* ids = limit.map != nullptr ? limit.map->Row(y) + x0 : nullptr;
        std::uint8_t* row = target.PixelAt(x0, y);
        std::uint8_t* c8 = coverageBytes.data();
        if (grain == nullptr) {
            RowCoverageBytes(c8, count, x0, dab.centre.x, dy2, edge, falloff, opacity);
        } else {
            RowCoverage(coverage.data(), count, x0, dab.centre.x, dy2, edge, falloff, opacity);
            for (int i = 0; i < count; ++i) {
                const int x = x0 + i;
                const float cover = coverage[i] * (grain->PixelAt(x % grain->GetWidth(), y % grain->GetHeight())[0] / 255.0f);
                c8[i] = static_cast<std::uint8_t>(static_cast<int>(cover + 0.5f));
            }
        }
        for (int i = 0; i < count; ++i) {
            if (c8[i] <= cov[i]) continue;
            if (ids != nullptr && ids[i] != limit.region) continue;
            if (!solid) {
                SourceColor(source, x0 + i, y, color);
                lanes = SpreadColor(color);
            }
            Raise(row + static_cast<std::size_t>(i) * 4, cov[i], c8[i], lanes);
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
