#pragma once

#include <cstdint>
#include <vector>

#include "engine/graphics/Texture.hpp"

namespace kit {

// One horizontal run of pixels [x0, x1) on row y.
struct Span {
    int y = 0;
    int x0 = 0;
    int x1 = 0;
};

// Which fillable area every pixel of a page belongs to. Id 0 is "no area" (the lines); areas are
// numbered from 1. Each area keeps its pixels as row runs, so a fill writes whole runs and never
// searches.
class RegionMap {
public:
    RegionMap() = default;
    RegionMap(int width, int height) : _width(width), _height(height), _ids(static_cast<std::size_t>(width) * height, 0) {}

    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    bool IsEmpty() const { return _ids.empty(); }
    int RegionCount() const { return static_cast<int>(_spans.size()) - 1; }

    std::uint32_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
        return _ids[static_cast<std::size_t>(y) * _width + x];
    }
    const std::uint32_t* Row(int y) const { return _ids.data() + static_cast<std::size_t>(y) * _width; }
    std::vector<std::uint32_t>& Ids() { return _ids; }
    const std::vector<Span>& Spans(std::uint32_t region) const;
    engine::RectInt Bounds(std::uint32_t region) const;

    // The area under a point, or the nearest one within `reach` pixels when the point is on a line,
    // so that a finger landing on a line still colours the area it meant.
    std::uint32_t RegionNear(int x, int y, int reach) const;

    // Rebuilds the runs and bounds from the ids; the second form when no id is above `maxId`.
    void IndexSpans();
    void IndexSpans(std::uint32_t maxId);

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint32_t> _ids;
    std::vector<std::vector<Span>> _spans;
    std::vector<engine::RectInt> _bounds;
};

// Every distinct colour of a region image is one area; near-black and transparent pixels are
// lines. The map takes the page's size: a region image of another size is sampled to fit. Then
// each area takes the line pixels within `claimLines` pixels of it, up to the middle of the line.
RegionMap BuildRegionMap(const engine::Texture& regionImage, int width, int height, int claimLines = 6);

// For pages that have only an outline: areas are the connected parts that the outline's opaque
// lines (alpha at least `wallAlpha`) bound.
RegionMap BuildRegionMapFromOutline(const engine::Texture& outline, int width, int height, int wallAlpha = 128,
                                    int claimLines = 6);

}  // namespace kit
