/*
 * Splits a line drawing into numbered areas and folds tiny areas into their neighbours. FindAreas
 * works on a padded copy where lines are walls: it marks where a ball fits, floods those places
 * into labels, grows the labels into the remaining paper, then crops, cuts touching areas apart
 * and numbers the pieces. MergeSmallAreas takes a label map with the lines already shared out,
 * builds a table of shared borders, merges from the smallest area upwards and rewrites the map.
 * Both leave labels numbered from 1 in reading order, with Count as the highest.
 */
#include "tools/content/AreaFinder.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <unordered_map>

namespace wobblo::content {

namespace {

// In the padded map 0 is paper no area has claimed yet and -1 is line. The result uses 0 for line,
// so the two meanings must not be mixed.
constexpr int kUnset = 0;
constexpr int kWall = -1;

// Gives `label` to every pixel 4-connected to `start` through pixels for which `joins` holds.
template <typename Joins>
void Flood(std::vector<int>& labels, int width, int height, std::size_t start, int label, Joins joins,
           std::vector<std::size_t>& stack) {
    // `joins` is not asked about the start, and it must turn false for a pixel once that pixel is
    // labelled; this is what ends the loop.
    labels[start] = label;
    stack.assign(1, start);
    while (!stack.empty()) {
        std::size_t at = stack.back();
        stack.pop_back();
        const int x = static_cast<int>(at % width), y = static_cast<int>(at / width);
        // At a border these unsigned indices may wrap round or land in another row, so `inside`
        // has to be tested before they are used.
        const std::size_t next[4] = {at + 1, at - 1, at + width, at - width};
        const bool inside[4] = {x + 1 < width, x > 0, y + 1 < height, y > 0};
        for (int i = 0; i < 4; ++i) {
            if (!inside[i] || !joins(next[i])) continue;
            // Labelled when pushed, not when popped, so a pixel reached from two sides enters the
            // stack once.
            labels[next[i]] = label;
            stack.push_back(next[i]);
        }
    }
}

// Labels renumbered 1.. in the order their first pixel appears; unused labels disappear.
int Renumber(std::vector<int>& labels, int highest) {
    // Maps old label to new, 0 while not met yet: 7 7 3 9 3 becomes 1 1 2 3 2.
    std::vector<int> renumbered(static_cast<std::size_t>(highest) + 1, 0);
    int count = 0;
    for (int& label : labels) {
        if (label <= 0) continue;
        int& to = renumbered[static_cast<std::size_t>(label)];
        if (to == 0) to = ++count;
        label = to;
    }
    return count;
}

}  // namespace

TrappedAreas FindAreas(const std::vector<std::uint8_t>& line, int width, int height, int ballRadius) {
    // The picture sits in a margin wider than the ball, whose pixels copy the nearest edge pixel:
    // paper beside the edge stays paper beyond it, and a line that meets the edge carries on.
    const int r = std::max(1, ballRadius), pad = r + 1;
    // With radius 3 the margin is 4 pixels a side, so a 100 by 50 picture becomes 108 by 58.
    const int pw = width + 2 * pad, ph = height + 2 * pad;
    const std::size_t size = static_cast<std::size_t>(pw) * ph;
    std::vector<int> labels(size, kUnset);
    for (int py = 0; py < ph; ++py) {
        const int y = std::clamp(py - pad, 0, height - 1);
        for (int px = 0; px < pw; ++px) {
            const int x = std::clamp(px - pad, 0, width - 1);
            if (line[static_cast<std::size_t>(y) * width + x]) labels[static_cast<std::size_t>(py) * pw + px] = kWall;
        }
    }

    // The ball fits where no line is within r: the distance to the nearest line along the row
    // (capped just past r), then the disc row by row.
    const int far = r + 1;
    std::vector<std::uint8_t> across(size);
    for (int py = 0; py < ph; ++py) {
        const std::size_t row = static_cast<std::size_t>(py) * pw;
        // Two sweeps find the nearest line on either side: this one counts from the left, the next
        // from the right and keeps the smaller. Starting at the cap means that no line has been
        // met.
        int run = far;
        for (int px = 0; px < pw; ++px) {
            run = labels[row + px] == kWall ? 0 : std::min(run + 1, far);
            across[row + px] = static_cast<std::uint8_t>(run);
        }
        run = far;
        for (int px = pw - 1; px >= 0; --px) {
            run = labels[row + px] == kWall ? 0 : std::min(run + 1, far);
            across[row + px] = std::min(across[row + px], static_cast<std::uint8_t>(run));
        }
    }
    std::vector<std::uint8_t> ballFits(size, 0);
    for (int py = 0; py < ph; ++py)
        for (int px = 0; px < pw; ++px) {
            const std::size_t at = static_cast<std::size_t>(py) * pw + px;
            if (across[at] <= r) continue;
            bool fits = true;
            for (int dy = 1; dy <= r && fits; ++dy) {
                const int reach = r * r - dy * dy;
                for (int qy : {py - dy, py + dy}) {
                    if (qy < 0 || qy >= ph) continue;
                    const int dx = across[static_cast<std::size_t>(qy) * pw + px];
                    if (dx * dx <= reach) fits = false;
                }
            }
            ballFits[at] = fits;
        }

    // Each place the ball can roll through is an area; from there the areas grow, all at the same
    // pace, into the paper the ball could not reach, so a narrow leak is shared out halfway.
    int highest = 0;
    std::vector<std::size_t> stack, frontier;
    for (std::size_t at = 0; at < size; ++at) {
        if (!ballFits[at] || labels[at] != kUnset) continue;
        Flood(labels, pw, ph, at, ++highest, [&](std::size_t p) { return ballFits[p] && labels[p] == kUnset; }, stack);
    }
    for (std::size_t at = 0; at < size; ++at) {
        if (labels[at] > 0) frontier.push_back(at);
    }
    // The vector serves as a breadth-first queue. The ball's pixels are all in it before growth
    // starts, so paper is claimed in order of distance; on a tie the pixel queued first wins.
    // Walls are not kUnset and stop the growth.
    for (std::size_t head = 0; head < frontier.size(); ++head) {
        const std::size_t at = frontier[head];
        const int x = static_cast<int>(at % pw), y = static_cast<int>(at / pw);
        const std::size_t next[4] = {at + 1, at - 1, at + pw, at - pw};
        const bool inside[4] = {x + 1 < pw, x > 0, y + 1 < ph, y > 0};
        for (int i = 0; i < 4; ++i) {
            if (!inside[i] || labels[next[i]] != kUnset) continue;
            labels[next[i]] = labels[at];
            frontier.push_back(next[i]);
        }
    }
    // What no ball reached is closed all round by lines: small details, each its own area.
    for (std::size_t at = 0; at < size; ++at) {
        if (labels[at] != kUnset) continue;
        Flood(labels, pw, ph, at, ++highest, [&](std::size_t p) { return labels[p] == kUnset; }, stack);
    }

    TrappedAreas result;
    RegionLabels& out = result.Labels;
    out.Width = width;
    out.Height = height;
    out.Labels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int label = labels[static_cast<std::size_t>(y + pad) * pw + x + pad];
            // Walls become the 0 that stands for line in the result.
            out.Labels[static_cast<std::size_t>(y) * width + x] = std::max(label, 0);
        }
    // Where two areas touch, one of the two pixels becomes line, so every area is closed in the outline too.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * width + x;
            const int here = out.Labels[at];
            if (here == 0) continue;
            // Looking only right and down meets each touching pair once, and its left or upper
            // pixel gives way: a row 1 1 2 2 becomes 1 0 2 2, with index 1 in Bridges.
            const int right = x + 1 < width ? out.Labels[at + 1] : 0;
            const int below = y + 1 < height ? out.Labels[at + width] : 0;
            if ((right != 0 && right != here) || (below != 0 && below != here)) result.Bridges.push_back(at);
        }
    for (std::size_t at : result.Bridges) out.Labels[at] = 0;
    // An area whose parts met only beyond the edge, or that a bridge cut in two, is one area per part:
    // the program fills what the outline encloses.
    std::vector<int> parts(out.Labels.size(), 0);
    int count = 0;
    for (std::size_t at = 0; at < parts.size(); ++at) {
        const int area = out.Labels[at];
        if (area == 0 || parts[at] != 0) continue;
        // Pixels join only when they carried the same area number, so one old area may yield
        // several parts; line and bridge pixels stay 0.
        Flood(parts, width, height, at, ++count, [&](std::size_t p) { return parts[p] == 0 && out.Labels[p] == area; }, stack);
    }
    out.Labels = std::move(parts);
    out.Count = count;
    return result;
}

std::vector<SmallArea> MergeSmallAreas(RegionLabels& labels, const std::vector<std::size_t>& pixels, std::size_t minArea,
                                       std::size_t reportFrom) {
    const int count = labels.Count, width = labels.Width, height = labels.Height;
    std::vector<std::size_t> size(pixels.begin(), pixels.end());
    size.resize(static_cast<std::size_t>(count) + 1, 0);
    // border[a][b] counts the pixel sides that a and b share and is kept equal to border[b][a].
    std::vector<std::unordered_map<int, std::size_t>> border(static_cast<std::size_t>(count) + 1);
    struct Extent {
        double SumX = 0, SumY = 0;
        std::size_t N = 0;
        int MinX = INT32_MAX, MinY = INT32_MAX, MaxX = -1, MaxY = -1;
    };
    std::vector<Extent> extent(static_cast<std::size_t>(count) + 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * width + x;
            const int here = labels.Labels[at];
            if (here <= 0) continue;
            // Sizes only grow during merging, so an area that is large enough here is never merged
            // and needs no extent.
            if (size[static_cast<std::size_t>(here)] < minArea) {
                Extent& e = extent[static_cast<std::size_t>(here)];
                e.SumX += x, e.SumY += y, ++e.N;
                e.MinX = std::min(e.MinX, x), e.MaxX = std::max(e.MaxX, x);
                e.MinY = std::min(e.MinY, y), e.MaxY = std::max(e.MaxY, y);
            }
            for (int other : {x + 1 < width ? labels.Labels[at + 1] : 0, y + 1 < height ? labels.Labels[at + width] : 0}) {
                if (other <= 0 || other == here) continue;
                ++border[static_cast<std::size_t>(here)][other];
                ++border[static_cast<std::size_t>(other)][here];
            }
        }

    std::vector<int> into(static_cast<std::size_t>(count) + 1);
    for (int label = 0; label <= count; ++label) into[static_cast<std::size_t>(label)] = label;
    using Entry = std::pair<std::size_t, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> smallest;
    for (int label = 1; label <= count; ++label) {
        if (size[static_cast<std::size_t>(label)] < minArea) smallest.emplace(size[static_cast<std::size_t>(label)], label);
    }
    while (!smallest.empty()) {
        auto [pixelsNow, label] = smallest.top();
        smallest.pop();
        const auto l = static_cast<std::size_t>(label);
        // An area that grew is pushed again, not updated in place, so an entry is stale when its
        // label was merged away or its size no longer matches.
        if (into[l] != label || pixelsNow != size[l]) continue;
        int best = 0;
        std::size_t longest = 0;
        for (auto [neighbour, length] : border[l]) {
            // The hash map has no fixed order, so equal borders go to the lower label to keep the
            // result repeatable.
            if (length > longest || (length == longest && neighbour < best)) best = neighbour, longest = length;
        }
        // With no neighbour to join, the area stays, however small.
        if (best == 0) continue;
        const auto b = static_cast<std::size_t>(best);
        into[l] = best;
        size[b] += size[l];
        // The merged area's neighbours now border on `best`, in both directions. If label and n
        // shared 3 sides, and best and n shared 4, then best and n share 7 afterwards.
        for (auto [neighbour, length] : border[l]) {
            if (neighbour == best) continue;
            border[b][neighbour] += length;
            auto& theirs = border[static_cast<std::size_t>(neighbour)];
            theirs.erase(label);
            theirs[best] += length;
        }
        // Otherwise `best` could later choose a label that no longer exists.
        border[b].erase(label);
        border[l].clear();
        if (size[b] < minArea) smallest.emplace(size[b], best);
    }

    std::vector<SmallArea> merged;
    for (int label = 1; label <= count; ++label) {
        const auto l = static_cast<std::size_t>(label);
        // The report gives the size and place an area had at the start, without what it took in on
        // the way.
        if (into[l] == label || pixels[l] < reportFrom) continue;
        const Extent& e = extent[l];
        if (e.N == 0) continue;
        // A box of 6 by 8 pixels has a half diagonal of 5, which makes the radius 9.
        const double halfDiagonal = std::hypot(e.MaxX - e.MinX + 1, e.MaxY - e.MinY + 1) / 2;
        merged.push_back({static_cast<int>(std::lround(e.SumX / e.N)), static_cast<int>(std::lround(e.SumY / e.N)),
                          static_cast<int>(std::ceil(halfDiagonal)) + 4, pixels[l]});
    }
    // Merges can chain, such as 4 into 7 and 7 into 2, so each pixel follows `into` until a label
    // maps to itself. Areas only join labels that are still alive, so the chain ends.
    for (int& label : labels.Labels) {
        if (label <= 0) continue;
        while (into[static_cast<std::size_t>(label)] != label) label = into[static_cast<std::size_t>(label)];
    }
    labels.Count = Renumber(labels.Labels, count);
    return merged;
}

}  // namespace wobblo::content
