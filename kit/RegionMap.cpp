#include "kit/RegionMap.hpp"

#include <algorithm>
#include <cstring>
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

void RegionMap::IndexSpans() { IndexSpans(_ids.empty() ? 0 : *std::max_element(_ids.begin(), _ids.end())); }

namespace {

// The end of the run of equal four-byte values that starts at x (pixels or ids, read as bytes):
// two values a step while it can.
int RunEnd(const std::uint8_t* row, int x, int width) {
    std::uint32_t value;
    std::memcpy(&value, row + static_cast<std::size_t>(x) * 4, 4);
    std::uint64_t pair = value;
    pair |= pair << 32;
    int end = x + 1;
    for (std::uint64_t two; end + 2 <= width; end += 2) {
        std::memcpy(&two, row + static_cast<std::size_t>(end) * 4, 8);
        if (two != pair) break;
    }
    for (std::uint32_t one; end < width; ++end) {
        std::memcpy(&one, row + static_cast<std::size_t>(end) * 4, 4);
        if (one != value) break;
    }
    return end;
}

}  // namespace

void RegionMap::IndexSpans(std::uint32_t maxId) {
    _spans.assign(maxId + 1, {});
    _bounds.assign(maxId + 1, {});
    for (int y = 0; y < _height; ++y) {
        const std::uint32_t* row = Row(y);
        int x = 0;
        while (x < _width) {
            const std::uint32_t id = row[x];
            const int end = RunEnd(reinterpret_cast<const std::uint8_t*>(row), x, _width);
            if (id != 0) {
                _spans[id].push_back({y, x, end});
                _bounds[id] = engine::RectInt::Union(_bounds[id], {x, y, end - x, 1});
            }
            x = end;
        }
    }
}

namespace {

// A line pixel by its index in the map and its column.
struct LinePixel {
    std::size_t index;
    int x;
};

// Hands the line pixels to the areas beside them, a pixel ring per pass. Lines lie under the
// outline, so painting their inner half is invisible, and it closes the light seam that would
// otherwise show through the outline's soft edges beside a fill.
//
// A pass only visits the line pixels beside what the last pass gave away (the first, every line
// pixel, which the caller lists while it builds the map), and decides them all before it writes
// any, so each pass sees the map as it was.
void ClaimLines(RegionMap& map, int passes, std::vector<LinePixel> candidates) {
    const int width = map.GetWidth();
    auto& ids = map.Ids();
    if (passes <= 0 || ids.empty()) return;
    std::uint32_t* id = ids.data();
    const std::size_t last = ids.size() - 1;
    // The area a line pixel joins: left, right, above, below, in that order.
    auto neighbour = [&](LinePixel p) -> std::uint32_t {
        const std::size_t i = p.index;
        if (p.x > 0 && id[i - 1] != 0) return id[i - 1];
        if (p.x + 1 < width && id[i + 1] != 0) return id[i + 1];
        if (i >= static_cast<std::size_t>(width) && id[i - width] != 0) return id[i - width];
        if (i + width <= last && id[i + width] != 0) return id[i + width];
        return 0;
    };
    std::vector<std::pair<LinePixel, std::uint32_t>> claimed;
    for (int pass = 0; pass < passes && !candidates.empty(); ++pass) {
        claimed.clear();
        for (LinePixel p : candidates)
            if (id[p.index] == 0)
                if (std::uint32_t joins = neighbour(p); joins != 0) claimed.emplace_back(p, joins);
        candidates.clear();
        // A pixel beside two claimed ones was a candidate twice; it is claimed and followed once.
        std::size_t unique = 0;
        for (auto [p, joins] : claimed)
            if (id[p.index] == 0) {
                id[p.index] = joins;
                claimed[unique++] = {p, joins};
            }
        claimed.resize(unique);
        for (auto [p, joins] : claimed) {
            const std::size_t i = p.index;
            if (p.x > 0 && id[i - 1] == 0) candidates.push_back({i - 1, p.x - 1});
            if (p.x + 1 < width && id[i + 1] == 0) candidates.push_back({i + 1, p.x + 1});
            if (i >= static_cast<std::size_t>(width) && id[i - width] == 0) candidates.push_back({i - width, p.x});
            if (i + width <= last && id[i + width] == 0) candidates.push_back({i + width, p.x});
        }
    }
}

// The source column of every page column: a region image of another size is sampled to fit.
std::vector<int> SampleColumns(int width, int sourceWidth) {
    std::vector<int> columns(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) columns[x] = static_cast<int>((static_cast<long long>(x) * sourceWidth) / width);
    return columns;
}

}  // namespace

RegionMap BuildRegionMap(const engine::Texture& regionImage, int width, int height, int claimLines) {
    RegionMap map(width, height);
    const int sw = regionImage.GetWidth();
    const int sh = regionImage.GetHeight();
    if (sw <= 0 || sh <= 0) return map;
    std::unordered_map<std::uint32_t, std::uint32_t> ids;
    auto& out = map.Ids();
    const std::vector<int> columns = SampleColumns(width, sw);
    std::vector<std::uint8_t> sampled(static_cast<std::size_t>(width) * 4);
    std::vector<LinePixel> lines;
    int lastSourceRow = -1;
    for (int y = 0; y < height; ++y) {
        const std::size_t start = static_cast<std::size_t>(y) * width;
        std::uint32_t* row = out.data() + start;
        const int sy = static_cast<int>((static_cast<long long>(y) * sh) / height);
        // A page taller than its region image repeats source rows; the ids are the same.
        if (sy == lastSourceRow) {
            std::copy_n(row - width, width, row);
            for (int x = 0; x < width; ++x)
                if (row[x] == 0) lines.push_back({start + x, x});
            continue;
        }
        lastSourceRow = sy;
        // A region image of the page's size is read as it is; another is sampled into a row first.
        const std::uint8_t* pixels = regionImage.PixelAt(0, sy);
        if (sw != width) {
            for (int x = 0; x < width; ++x)
                std::memcpy(sampled.data() + static_cast<std::size_t>(x) * 4, pixels + static_cast<std::size_t>(columns[x]) * 4, 4);
            pixels = sampled.data();
        }
        // Areas are wide runs of one colour, so the colour's id is looked up once per run.
        for (int x = 0; x < width;) {
            const int end = RunEnd(pixels, x, width);
            const std::uint8_t* p = pixels + static_cast<std::size_t>(x) * 4;
            std::uint32_t id = 0;
            if (p[3] >= 128 && std::max({p[0], p[1], p[2]}) >= 64) {
                const std::uint32_t key = PackColor(p[0], p[1], p[2]);
                id = ids.try_emplace(key, static_cast<std::uint32_t>(ids.size() + 1)).first->second;
            }
            std::fill(row + x, row + end, id);
            if (id == 0)
                for (int i = x; i < end; ++i) lines.push_back({start + i, i});
            x = end;
        }
    }
    ClaimLines(map, claimLines, std::move(lines));
    map.IndexSpans(static_cast<std::uint32_t>(ids.size()));
    return map;
}

RegionMap BuildRegionMapFromOutline(const engine::Texture& outline, int width, int height, int wallAlpha,
                                    int claimLines) {
    RegionMap map(width, height);
    const int sw = outline.GetWidth();
    const int sh = outline.GetHeight();
    if (sw <= 0 || sh <= 0) return map;
    std::vector<std::uint8_t> wall(static_cast<std::size_t>(width) * height);
    // Every wall pixel is a line pixel once the open parts have their ids.
    std::vector<LinePixel> lines;
    const std::vector<int> columns = SampleColumns(width, sw);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* source = outline.PixelAt(0, static_cast<int>((static_cast<long long>(y) * sh) / height));
        const std::size_t start = static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const bool isWall = source[static_cast<std::size_t>(columns[x]) * 4 + 3] >= wallAlpha;
            wall[start + x] = isWall ? 1 : 0;
            if (isWall) lines.push_back({start + x, x});
        }
    }
    // Each part is filled from its first pixel in reading order, so the parts are numbered in that
    // order; a pixel is open while it is no wall and has no id yet, which also marks it as seen.
    auto& ids = map.Ids();
    auto open = [&](int x, int y) {
        const std::size_t j = static_cast<std::size_t>(y) * width + x;
        return wall[j] == 0 && ids[j] == 0;
    };
    std::uint32_t next = 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!open(x, y)) continue;
            const std::uint32_t id = next++;
            ForEachFloodSpan(width, height, x, y, open, [&](int row, int x0, int x1) {
                std::fill_n(ids.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * width + x0),
                            x1 - x0, id);
            });
        }
    ClaimLines(map, claimLines, std::move(lines));
    map.IndexSpans(next - 1);
    return map;
}

}  // namespace kit
