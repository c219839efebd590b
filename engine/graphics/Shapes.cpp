#include "engine/graphics/Shapes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<Sprite>>& Cache() {
    static std::map<std::string, std::shared_ptr<Sprite>> cache;
    return cache;
}

std::string Key(const char* kind, std::initializer_list<float> values) {
    std::string key = kind;
    char part[32];
    for (float v : values) {
        std::snprintf(part, sizeof part, ":%.3f", v);
        key += part;
    }
    return key;
}

// Borders of whole canvas units keep the slices on whole pixels at scale 1, where the software
// renderer would otherwise round a half pixel away at the edges.
float WholeUnits(float pixels) { return std::ceil(pixels / Shapes::kPixelsPerUnit) * Shapes::kPixelsPerUnit; }

float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Writes a non-premultiplied pixel from premultiplied parts. Fully transparent pixels keep the
// colour of the edge next to them, so that linear filtering never pulls in a dark fringe.
void Put(std::uint8_t* p, float r, float g, float b, float a, Color edge) {
    if (a <= 0) {
        p[0] = Byte(edge.r), p[1] = Byte(edge.g), p[2] = Byte(edge.b), p[3] = 0;
        return;
    }
    p[0] = Byte(r / a), p[1] = Byte(g / a), p[2] = Byte(b / a), p[3] = Byte(a);
}

std::shared_ptr<Sprite> SlicedSprite(std::shared_ptr<Texture> texture, float border, const std::string& name) {
    const Rect rect{0, 0, static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight())};
    auto sprite = std::make_shared<Sprite>(std::move(texture), rect, Vector2{0.5f, 0.5f}, name);
    sprite->SetBorder({border, border, border, border});
    sprite->pixelsPerUnit = Shapes::kPixelsPerUnit;
    return sprite;
}

// The shapes are symmetric about both middle lines, and a pixel's offset from the middle is exact
// in floats on either side, so one quarter is worked out and copied to the other three. `shade`
// fills a pixel and returns how many of the next pixels of its row surely look the same.
template <class Shade>
void ShadeQuarters(Texture& texture, Shade&& shade) {
    const int width = texture.GetWidth();
    const int height = texture.GetHeight();
    const int quarterWidth = (width + 1) / 2;
    for (int y = 0; y < (height + 1) / 2; ++y) {
        for (int x = 0; x < quarterWidth;) {
            std::uint8_t* p = texture.PixelAt(x, y);
            const int same = std::min(shade(Vector2{x + 0.5f - width / 2.0f, y + 0.5f - height / 2.0f}, p),
                                      quarterWidth - 1 - x);
            for (int i = 1; i <= same; ++i) std::memcpy(texture.PixelAt(x + i, y), p, 4);
            for (int i = 0; i <= same; ++i, ++x) {
                const std::uint8_t* from = texture.PixelAt(x, y);
                for (auto [mx, my] : {std::pair{width - 1 - x, y}, std::pair{x, height - 1 - y},
                                      std::pair{width - 1 - x, height - 1 - y}})
                    std::memcpy(texture.PixelAt(mx, my), from, 4);
            }
        }
    }
}

// A distance moves by at most the step along a row, so a pixel this far outside the shape (or
// inside its filled part) has that many neighbours still outside (inside); a little is kept back
// for the rounding of the distance.
int StepsAtLeast(float margin) { return margin > 1 ? static_cast<int>(margin - 0.05f) : 0; }

}  // namespace

float RoundedRectDistance(Vector2 p, Vector2 halfSize, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(halfSize.x, halfSize.y));
    const float qx = std::abs(p.x) - (halfSize.x - radius);
    const float qy = std::abs(p.y) - (halfSize.y - radius);
    // Beside the corners one side is zero, and the length is the other side exactly.
    const float outside = qx > 0 && qy > 0 ? std::hypot(qx, qy) : std::max(qx, 0.0f) + std::max(qy, 0.0f);
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

std::shared_ptr<Texture> RasterizeRoundedRect(int width, int height, float radius, float outlineWidth, Color fill,
                                              Color outline, float padding) {
    auto texture = std::make_shared<Texture>(width, height);
    const Vector2 half{width / 2.0f - padding, height / 2.0f - padding};
    const bool outlined = outlineWidth > 0;
    const Color edge = outlined ? outline : fill;
    ShadeQuarters(*texture, [&](Vector2 p, std::uint8_t* pixel) {
        const float d = RoundedRectDistance(p, half, radius);
        const float outer = Coverage(d);
        const float inner = outlined ? Coverage(d + outlineWidth) : outer;
        const float fillA = inner * fill.a;
        const float lineA = (outer - inner) * outline.a;
        const float a = fillA + lineA;
        Put(pixel, fill.r * fillA + outline.r * lineA, fill.g * fillA + outline.g * lineA,
            fill.b * fillA + outline.b * lineA, a, edge);
        // Outside (no coverage) or in the fill (full coverage of both), every pixel is the same.
        return std::max(StepsAtLeast(d - 0.5f), StepsAtLeast(-0.5f - outlineWidth - d));
    });
    texture->MarkChanged();
    return texture;
}

std::shared_ptr<Texture> RasterizeSoftRoundedRect(int width, int height, float radius, float softness,
                                                  float padding) {
    auto texture = std::make_shared<Texture>(width, height);
    const Vector2 half{width / 2.0f - padding, height / 2.0f - padding};
    // A Gaussian blur of an edge is the complementary error function of the distance; a sigma of
    // a third of the softness fades out fully within it.
    const float sigma = std::max(softness / 3.0f, 0.5f);
    ShadeQuarters(*texture, [&](Vector2 p, std::uint8_t* pixel) {
        const float d = RoundedRectDistance(p, half, radius);
        const float a = 0.5f * std::erfc(d / (sigma * std::sqrt(2.0f)));
        Put(pixel, a, a, a, a, Color::White());
        return 0;
    });
    texture->MarkChanged();
    return texture;
}

std::shared_ptr<Sprite> Shapes::RoundedRect(float radius, float outlineWidth, Color outline, Color fill) {
    radius = std::max(radius, 0.0f);
    outlineWidth = std::max(outlineWidth, 0.0f);
    const std::string key = Key("rounded", {radius, outlineWidth, outline.r, outline.g, outline.b, outline.a, fill.r,
                                            fill.g, fill.b, fill.a});
    auto& cached = Cache()[key];
    if (cached) return cached;
    // The border holds the corner and the whole outline plus the transparent padding; two pixels
    // in the middle are the part that stretches.
    const float padding = 1;
    const float border = WholeUnits(std::ceil(std::max(radius, outlineWidth) * kPixelsPerUnit) + padding);
    const int side = static_cast<int>(border) * 2 + 2;
    auto texture = RasterizeRoundedRect(side, side, radius * kPixelsPerUnit, outlineWidth * kPixelsPerUnit, fill,
                                        outline, padding);
    texture->SetName(key);
    cached = SlicedSprite(std::move(texture), border, key);
    return cached;
}

std::shared_ptr<Sprite> Shapes::Circle(float diameter, float outlineWidth, Color outline, Color fill) {
    diameter = std::max(diameter, 1.0f);
    outlineWidth = std::max(outlineWidth, 0.0f);
    const std::string key = Key("circle", {diameter, outlineWidth, outline.r, outline.g, outline.b, outline.a, fill.r,
                                           fill.g, fill.b, fill.a});
    auto& cached = Cache()[key];
    if (cached) return cached;
    const float padding = 1;
    const int side = static_cast<int>(std::ceil(diameter * kPixelsPerUnit + 2 * padding));
    auto texture = RasterizeRoundedRect(side, side, side / 2.0f, outlineWidth * kPixelsPerUnit, fill, outline, padding);
    texture->SetName(key);
    const Rect rect{0, 0, static_cast<float>(side), static_cast<float>(side)};
    cached = std::make_shared<Sprite>(std::move(texture), rect, Vector2{0.5f, 0.5f}, key);
    cached->pixelsPerUnit = kPixelsPerUnit;
    return cached;
}

std::shared_ptr<Sprite> Shapes::Shadow(float radius, float softness) {
    radius = std::max(radius, 0.0f);
    softness = std::max(softness, 0.5f);
    const std::string key = Key("shadow", {radius, softness});
    auto& cached = Cache()[key];
    if (cached) return cached;
    // The blur reaches `softness` outside the box, and the box edge lies that far inside the picture.
    const float padding = softness * kPixelsPerUnit;
    const float border = WholeUnits(std::ceil((radius + softness) * kPixelsPerUnit + padding));
    const int side = static_cast<int>(border) * 2 + 2;
    auto texture = RasterizeSoftRoundedRect(side, side, radius * kPixelsPerUnit, softness * kPixelsPerUnit, padding);
    texture->SetName(key);
    cached = SlicedSprite(std::move(texture), border, key);
    return cached;
}

void Shapes::ClearCache() { Cache().clear(); }

}  // namespace engine
