#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/graphics/Texture.hpp"
#include "kit/RegionMap.hpp"

namespace kit {

// The classic span filling behind the fills below: each stack entry is a run to scan above and
// below, so a cell is tested a bounded number of times. `open(x, y)` says whether a cell belongs to
// the fill; `take(y, x0, x1)` gets each run of it and must make `open` false for its cells.
template <class Open, class Take>
void ForEachFloodSpan(int width, int height, int seedX, int seedY, Open&& open, Take&& take) {
    if (seedX < 0 || seedY < 0 || seedX >= width || seedY >= height || !open(seedX, seedY)) return;
    struct Seed {
        int x;
        int y;
    };
    std::vector<Seed> stack{{seedX, seedY}};
    while (!stack.empty()) {
        const Seed s = stack.back();
        stack.pop_back();
        if (!open(s.x, s.y)) continue;
        int x0 = s.x;
        int x1 = s.x + 1;
        while (x0 > 0 && open(x0 - 1, s.y)) --x0;
        while (x1 < width && open(x1, s.y)) ++x1;
        take(s.y, x0, x1);
        for (int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny >= height) continue;
            bool inRun = false;
            for (int x = x0; x < x1; ++x) {
                const bool f = open(x, ny);
                if (f && !inRun) stack.push_back({x, ny});
                inRun = f;
            }
        }
    }
}

// Scanline flood fill over a grid of `width` by `height`: the runs of cells connected to the seed
// (4-neighbourhood) for which `open(x, y)` holds. No cell is visited twice.
std::vector<Span> ScanlineFloodFill(int width, int height, int seedX, int seedY,
                                    const std::function<bool(int, int)>& open);

// The same over the walls of an outline: a pixel is open while its alpha is below `wallAlpha`.
std::vector<Span> FloodFillInsideOutline(const engine::Texture& outline, int seedX, int seedY, int wallAlpha = 128);

// Writes `rgba` (bytes r, g, b, a) over the runs and returns the rectangle they cover.
engine::RectInt FillSpans(engine::Texture& target, const std::vector<Span>& spans, std::uint32_t rgba);

// Packs a colour into the four bytes of a texture pixel.
std::uint32_t PackColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);

}  // namespace kit
