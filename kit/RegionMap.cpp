#include "kit/RegionMap.hpp"

#include <algorithm>
#include <unordered_map>

#include "kit/FloodFill.hpp"

namespace kit {

const std::vector<Span>& RegionMap::Spans(std::uint32_t region) const {
    static const std::vector<Span> none;
    return region < _spans.size() ? _spans[region] : none;
}

engine::RectInt RegionMap::Bounds(std::uint32_t region) const {
    return region < _bounds.size() ? _bounds[region] : engine::RectInt{};
}

std::uint32_t RegionMap::RegionNear(int x, int y, int reach) const {
    if (std::uint32_t id = At(x, y); id != 0) return id;
    // Rings outwards, so the closest area wins.
    for (int r = 1; r <= reach; ++r) {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                if (std::uint32_t id = At(x + dx, y + dy); id != 0) return id;
            }
    }
    return 0;
}

void RegionMap::IndexSpans() {
    std::uint32_t maxId = 0;
    for (std::uint32_t id : _ids) maxId = std::max(maxId, id);
    _spans.assign(maxId + 1, {});
    _bounds.assign(maxId + 1, {});
    for (int y = 0; y < _height; ++y) {
        const std::uint32_t* row = Row(y);
        int x = 0;
        while (x < _width) {
            const std::uint32_t id = row[x];
            int end = x + 1;
            while (end < _width && row[end] == id) ++end;
            if (id != 0) {
                _spans[id].push_back({y, x, end});
                _bounds[id] = engine::RectInt::Union(_bounds[id], {x, y, end - x, 1});
            }
            x = end;
        }
    }
}

namespace {

// Hands the line pixels to the areas beside them, a pixel ring per pass. Lines lie under the
// outline, so painting their inner half is invisible, and it closes the light seam that would
// otherwise show through the outline's soft edges beside a fill.
void ClaimLines(RegionMap& map, int passes) {
    const int width = map.GetWidth();
    const int height = map.GetHeight();
    auto& ids = map.Ids();
    std::vector<std::uint32_t> before;
    for (int pass = 0; pass < passes; ++pass) {
        before = ids;
        bool changed = false;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * width + x;
                if (before[i] != 0) continue;
                std::uint32_t id = 0;
                if (x > 0 && before[i - 1] != 0) id = before[i - 1];
                else if (x + 1 < width && before[i + 1] != 0) id = before[i + 1];
                else if (y > 0 && before[i - width] != 0) id = before[i - width];
                else if (y + 1 < height && before[i + width] != 0) id = before[i + width];
                if (id != 0) {
                    ids[i] = id;
                    changed = true;
                }
            }
        if (!changed) break;
    }
}

}  // namespace

RegionMap BuildRegionMap(const engine::Texture& regionImage, int width, int height, int claimLines) {
    RegionMap map(width, height);
    const int sw = regionImage.GetWidth();
    const int sh = regionImage.GetHeight();
    if (sw <= 0 || sh <= 0) return map;
    std::unordered_map<std::uint32_t, std::uint32_t> ids;
    auto& out = map.Ids();
    for (int y = 0; y < height; ++y) {
        const int sy = static_cast<int>((static_cast<long long>(y) * sh) / height);
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>((static_cast<long long>(x) * sw) / width);
            const std::uint8_t* p = regionImage.PixelAt(sx, sy);
            std::uint32_t id = 0;
            if (p[3] >= 128 && std::max({p[0], p[1], p[2]}) >= 64) {
                const std::uint32_t key = PackColor(p[0], p[1], p[2]);
                auto [it, added] = ids.try_emplace(key, static_cast<std::uint32_t>(ids.size() + 1));
                id = it->second;
            }
            out[static_cast<std::size_t>(y) * width + x] = id;
        }
    }
    ClaimLines(map, claimLines);
    map.IndexSpans();
    return map;
}

RegionMap BuildRegionMapFromOutline(const engine::Texture& outline, int width, int height, int wallAlpha,
                                    int claimLines) {
    RegionMap map(width, height);
    const int sw = outline.GetWidth();
    const int sh = outline.GetHeight();
    if (sw <= 0 || sh <= 0) return map;
    std::vector<std::uint8_t> wall(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            wall[static_cast<std::size_t>(y) * width + x] =
                outline.PixelAt(x * sw / width, y * sh / height)[3] >= wallAlpha ? 1 : 0;
    auto& ids = map.Ids();
    std::uint32_t next = 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            if (wall[i] != 0 || ids[i] != 0) continue;
            const std::uint32_t id = next++;
            for (const Span& s : ScanlineFloodFill(width, height, x, y, [&](int px, int py) {
                     const std::size_t j = static_cast<std::size_t>(py) * width + px;
                     return wall[j] == 0 && ids[j] == 0;
                 }))
                std::fill(ids.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(s.y) * width + s.x0),
                          ids.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(s.y) * width + s.x1), id);
        }
    ClaimLines(map, claimLines);
    map.IndexSpans();
    return map;
}

}  // namespace kit
