/*
 * Scales pictures and lays one over another, at four bytes a pixel. Resample returns a new texture
 * and picks the method by size: a plain copy when equal, a block average when neither side grows,
 * a blend of four neighbours otherwise. CompositeOver changes its base in place and needs equal
 * sizes, so callers resample first.
 */
#include "kit/Resample.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kit {

namespace {

// Averages the block of source pixels behind each target pixel. When shrinking, the blocks cover
// the source without gap or overlap: 5 columns into 2 give [0, 2) and [2, 5).
void Shrink(const engine::Texture& src, engine::Texture& dst) {
    const int sw = src.GetWidth();
    const int sh = src.GetHeight();
    const int dw = dst.GetWidth();
    const int dh = dst.GetHeight();
    for (int y = 0; y < dh; ++y) {
        const int y0 = static_cast<int>(static_cast<long long>(y) * sh / dh);
        // A block has at least one row, and likewise one column, so the division by n is never by
        // zero.
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * sh / dh));
        for (int x = 0; x < dw; ++x) {
            const int x0 = static_cast<int>(static_cast<long long>(x) * sw / dw);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * sw / dw));
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const std::uint8_t* p = src.PixelAt(x0, sy);
                for (int sx = x0; sx < x1; ++sx, p += 4)
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
            }
            const unsigned n = static_cast<unsigned>((x1 - x0) * (y1 - y0));
            std::uint8_t* d = dst.PixelAt(x, y);
            // Adding half of n rounds to nearest: a sum of 7 over 4 pixels gives 9 / 4 = 2, not 1.
            for (int c = 0; c < 4; ++c) d[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        }
    }
}

void Grow(const engine::Texture& src, engine::Texture& dst) {
    const int sw = src.GetWidth();
    const int sh = src.GetHeight();
    const float sx = static_cast<float>(sw) / dst.GetWidth();
    const float sy = static_cast<float>(sh) / dst.GetHeight();
    for (int y = 0; y < dst.GetHeight(); ++y) {
        // Maps pixel centres: from 2 rows to 4, row 1 lands at 1.5 * 0.5 - 0.5 = 0.25, a quarter
        // of the way from source row 0 to row 1. Row 0 would land at -0.25 and is clamped to the
        // edge.
        const float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, static_cast<float>(sh - 1));
        const int y0 = static_cast<int>(fy);
        // At the last source row both rows are the same, so nothing past the end is read.
        const int y1 = std::min(y0 + 1, sh - 1);
        const float ty = fy - y0;
        for (int x = 0; x < dst.GetWidth(); ++x) {
            const float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, static_cast<float>(sw - 1));
            const int x0 = static_cast<int>(fx);
            const int x1 = std::min(x0 + 1, sw - 1);
            const float tx = fx - x0;
            const std::uint8_t* a = src.PixelAt(x0, y0);
            const std::uint8_t* b = src.PixelAt(x1, y0);
            const std::uint8_t* c = src.PixelAt(x0, y1);
            const std::uint8_t* d = src.PixelAt(x1, y1);
            std::uint8_t* out = dst.PixelAt(x, y);
            for (int k = 0; k < 4; ++k) {
                const float top = a[k] + (b[k] - a[k]) * tx;
                const float bottom = c[k] + (d[k] - c[k]) * tx;
                out[k] = static_cast<std::uint8_t>(std::lround(top + (bottom - top) * ty));
            }
        }
    }
}

}  // namespace

std::shared_ptr<engine::Texture> Resample(const engine::Texture& source, int width, int height) {
    auto out = std::make_shared<engine::Texture>(width, height, source.GetName());
    if (width <= 0 || height <= 0 || source.GetWidth() <= 0 || source.GetHeight() <= 0) return out;
    if (width == source.GetWidth() && height == source.GetHeight())
        out->Pixels() = source.Pixels();
    else if (width <= source.GetWidth() && height <= source.GetHeight())
        Shrink(source, *out);
    else
        Grow(source, *out);
    return out;
}

void CompositeOver(engine::Texture& base, const engine::Texture& over) {
    // On a size mismatch the base stays as it was.
    if (base.GetWidth() != over.GetWidth() || base.GetHeight() != over.GetHeight()) return;
    std::uint8_t* d = base.Pixels().data();
    const std::uint8_t* s = over.Pixels().data();
    const std::size_t n = base.Pixels().size();
    for (std::size_t i = 0; i < n; i += 4) {
        const unsigned a = s[i + 3];
        if (a == 0) continue;
        // Alpha 0 and 255 are shortcuts; the formulas below would give the same bytes.
        if (a == 255) {
            std::memcpy(d + i, s + i, 4);
            continue;
        }
        // The 127 rounds to nearest: 101 over 0 at alpha 128 gives 13055 / 255 = 51, where plain
        // division gives 50.
        for (int c = 0; c < 3; ++c) d[i + c] = static_cast<std::uint8_t>((s[i + c] * a + d[i + c] * (255 - a) + 127) / 255);
        // An opaque base stays opaque, since a + (255 - a) is 255.
        d[i + 3] = static_cast<std::uint8_t>(a + d[i + 3] * (255 - a) / 255);
    }
}

}  // namespace kit
