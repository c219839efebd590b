#include "kit/FloodFill.hpp"

#include <algorithm>
#include <cstring>

namespace kit {

namespace {

// The visited grid is the only memory per cell.
template <class Open>
std::vector<Span> Fill(int width, int height, int seedX, int seedY, Open&& open) {
    std::vector<Span> spans;
    if (seedX < 0 || seedY < 0 || seedX >= width || seedY >= height || !open(seedX, seedY)) return spans;
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(width) * height, 0);
    ForEachFloodSpan(
        width, height, seedX, seedY,
        [&](int x, int y) { return seen[static_cast<std::size_t>(y) * width + x] == 0 && open(x, y); },
        [&](int y, int x0, int x1) {
            std::memset(&seen[static_cast<std::size_t>(y) * width + x0], 1, static_cast<std::size_t>(x1 - x0));
            spans.push_back({y, x0, x1});
        });
    return spans;
}

// Writes `count` copies of a pixel. On x86 a long run goes through the string store, which on
// processors with fast string operations writes whole cache lines without reading them first:
// a fill of a large area then costs about what a fill of a flat buffer does.
inline void FillPixels(std::uint32_t* to, std::size_t count, std::uint32_t rgba) {
#if defined(__x86_64__) || defined(__i386__)
    if (count >= 256) {
        asm volatile("rep stosl" : "+D"(to), "+c"(count) : "a"(rgba) : "memory");
        return;
    }
#endif
    std::fill_n(to, count, rgba);
}

}  // namespace

std::vector<Span> ScanlineFloodFill(int width, int height, int seedX, int seedY,
                                    const std::function<bool(int, int)>& open) {
    return Fill(width, height, seedX, seedY, open);
}

std::vector<Span> FloodFillInsideOutline(const engine::Texture& outline, int seedX, int seedY, int wallAlpha) {
    const std::uint8_t* pixels = outline.Pixels().data();
    const int width = outline.GetWidth();
    return Fill(width, outline.GetHeight(), seedX, seedY, [&](int x, int y) {
        return pixels[(static_cast<std::size_t>(y) * width + x) * 4 + 3] < wallAlpha;
    });
}

engine::RectInt FillSpans(engine::Texture& target, const std::vector<Span>& spans, std::uint32_t rgba) {
    engine::RectInt covered;
    const int width = target.GetWidth();
    auto* base = reinterpret_cast<std::uint32_t*>(target.Pixels().data());
    for (const Span& s : spans) {
        const int x0 = std::max(0, s.x0);
        const int x1 = std::min(width, s.x1);
        if (x1 <= x0 || s.y < 0 || s.y >= target.GetHeight()) continue;
        FillPixels(base + static_cast<std::size_t>(s.y) * width + x0, static_cast<std::size_t>(x1 - x0), rgba);
        covered = engine::RectInt::Union(covered, {x0, s.y, x1 - x0, 1});
    }
    return covered;
}

std::uint32_t PackColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const std::uint8_t bytes[4] = {r, g, b, a};
    std::uint32_t packed;
    std::memcpy(&packed, bytes, 4);
    return packed;
}

}  // namespace kit
