/*
 * Paints strokes with a repeating tile made from the line's texture. OnPointerDown settles the
 * tile before the stroke begins, reusing the last one while texture, version and period are the
 * same, and Source then hands it out as a tiled paint source. That source holds a bare pointer
 * into _tile, so the tile must stay alive while the source is in use.
 */
#include "kit/brushes/PatternBrush.hpp"

#include <algorithm>
#include <cmath>

#include "kit/LineConfig.hpp"
#include "kit/Resample.hpp"

namespace kit {

namespace {

// How far the ground goes from white towards the pattern's own mean colour: enough to see on
// white paper, pale enough that the motifs stand out on it.
constexpr float kGroundStrength = 0.3f;

// Each pixel counts by its alpha, so the hidden colour of clear pixels does not shift the mean.
engine::Color GroundOf(const engine::Texture& pattern) {
    double sum[3] = {0, 0, 0};
    double weight = 0;
    const std::vector<std::uint8_t>& px = pattern.Pixels();
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        const double a = px[i + 3] / 255.0;
        for (int c = 0; c < 3; ++c) sum[c] += px[i + c] * a;
        weight += a;
    }
    // A wholly clear pattern has no mean; a light grey stands in and the division by zero below is
    // avoided.
    if (weight <= 0) return engine::Color(0.85f, 0.85f, 0.85f, 1);
    float mean[3];
    for (int c = 0; c < 3; ++c) mean[c] = static_cast<float>(sum[c] / weight / 255.0);
    // A channel mean of 0 becomes 0.7 and 0.5 becomes 0.85, while 1 stays 1.
    auto mix = [](float m) { return 1 - (1 - m) * kGroundStrength; };
    return engine::Color(mix(mean[0]), mix(mean[1]), mix(mean[2]), 1);
}

}  // namespace

std::shared_ptr<engine::Texture> PatternTile(const engine::Texture& pattern, int period) {
    const int w = pattern.GetWidth();
    const int h = pattern.GetHeight();
    if (w <= 0 || h <= 0) return nullptr;
    period = std::max(period, 8);
    // The longer side becomes the period: 200 by 100 at period 50 scales by 0.25 to 50 by 25.
    const float scale = static_cast<float>(period) / static_cast<float>(std::max(w, h));
    const int tw = std::max(1, static_cast<int>(std::lround(w * scale)));
    const int th = std::max(1, static_cast<int>(std::lround(h * scale)));
    // Laid on its ground first and scaled after, so the clear parts' colour never bleeds in.
    engine::Texture grounded(w, h, pattern.GetName());
    grounded.Fill(GroundOf(pattern));
    CompositeOver(grounded, pattern);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) grounded.PixelAt(x, y)[3] = 255;
    std::shared_ptr<engine::Texture> tile = Resample(grounded, tw, th);
    return tile;
}

void PatternBrush::OnPointerDown(Stroke& stroke, engine::Vector2 point) {
    const engine::Texture* pattern = stroke.Line().texture.get();
    // A radius of 10 with 3.5 repeats gives a period of 70 pixels.
    const int period = static_cast<int>(std::lround(Radius(stroke) * 2 * repeatPerWidth));
    if (pattern == nullptr) {
        _tile.reset();
        _tileOf = nullptr;
    } else if (pattern != _tileOf || pattern->GetVersion() != _tileVersion || period != _tilePeriod) {
        _tile = PatternTile(*pattern, period);
        _tileOf = pattern;
        _tileVersion = pattern->GetVersion();
        _tilePeriod = period;
    }
    TextureBrush::OnPointerDown(stroke, point);
}

PaintSource PatternBrush::Source(const Stroke& stroke) const {
    PaintSource source = DabBrush::Source(stroke);
    // Without a tile for the line's present texture the stroke keeps the plain dab source.
    if (!_tile || stroke.Line().texture.get() != _tileOf) return source;
    source.kind = PaintSource::Kind::Tiled;
    source.image = _tile.get();
    return source;
}

}  // namespace kit
