/*
 * Splits a line drawing into numbered areas and picks a colour for each number. Labels run from 1
 * to Count for areas, with 0 for line, and the other functions rely on that. LabelRegions makes
 * the labels from the outline's opacity; AbsorbSmallRegions and GrowIntoSoftEdges then edit them
 * in place. Growth stops at fully opaque pixels, so SealLines, which makes each remaining line
 * pixel opaque, belongs after it.
 */
#include "tools/content/RegionMap.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_set>

namespace wobblo::content {

namespace {

// Sideways and up or down only: areas that touch just at a corner stay apart, so a diagonal line
// one pixel wide still divides them.
constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

Rgb FromHsv(double hue, double saturation, double value) {
    // Only the fraction of the hue counts, so callers may let it grow. Hue 0.5 at full saturation
    // and value lands in sector 3 with f = 0 and gives 0, 255, 255.
    double h = std::fmod(hue, 1.0) * 6.0;
    int sector = static_cast<int>(h) % 6;
    double f = h - std::floor(h);
    double p = value * (1 - saturation), q = value * (1 - saturation * f), t = value * (1 - saturation * (1 - f));
    double r = 0, g = 0, b = 0;
    switch (sector) {
        case 0: r = value, g = t, b = p; break;
        case 1: r = q, g = value, b = p; break;
        case 2: r = p, g = value, b = t; break;
        case 3: r = p, g = q, b = value; break;
        case 4: r = t, g = p, b = value; break;
        default: r = value, g = p, b = q; break;
    }
    auto byte = [](double c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255)); };
    return {byte(r), byte(g), byte(b)};
}

}  // namespace

// Flood fill with its own stack, so a large area can't exhaust the call stack. -1 marks pixels not
// yet seen, and none are left at the end. Opacity equal to the threshold already counts as line.
RegionLabels LabelRegions(const AlphaMask& outline, std::uint8_t lineThreshold) {
    RegionLabels result{outline.Width, outline.Height, 0, std::vector<int>(outline.Alpha.size(), -1)};
    std::vector<std::size_t> stack;
    for (std::size_t start = 0; start < outline.Alpha.size(); ++start) {
        if (result.Labels[start] != -1) continue;
        if (outline.Alpha[start] >= lineThreshold) {
            result.Labels[start] = 0;
            continue;
        }
        int label = ++result.Count;
        result.Labels[start] = label;
        stack.push_back(start);
        while (!stack.empty()) {
            std::size_t at = stack.back();
            stack.pop_back();
            int x = static_cast<int>(at % outline.Width), y = static_cast<int>(at / outline.Width);
            for (auto [dx, dy] : kSteps) {
                int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= outline.Width || ny >= outline.Height) continue;
                std::size_t next = static_cast<std::size_t>(ny) * outline.Width + nx;
                if (result.Labels[next] != -1 || outline.Alpha[next] >= lineThreshold) continue;
                // Labelled when pushed, not when popped, so no pixel enters the stack twice.
                result.Labels[next] = label;
                stack.push_back(next);
            }
        }
    }
    return result;
}

// Indexed by label, so entry 0 holds the number of line pixels.
std::vector<std::size_t> RegionAreas(const RegionLabels& labels) {
    std::vector<std::size_t> areas(static_cast<std::size_t>(labels.Count) + 1, 0);
    for (int label : labels.Labels) ++areas[static_cast<std::size_t>(label)];
    return areas;
}

void AbsorbSmallRegions(RegionLabels& labels, AlphaMask& outline, std::size_t minArea) {
    std::vector<std::size_t> areas = RegionAreas(labels);
    std::vector<int> renumbered(areas.size(), 0);
    int count = 0;
    // Keeps the numbers free of gaps: areas of 500, 3 and 80 pixels with a minimum of 10 become 1,
    // 0 and 2, and Count becomes 2.
    for (std::size_t label = 1; label < areas.size(); ++label) {
        if (areas[label] >= minArea) renumbered[label] = ++count;
    }
    for (std::size_t at = 0; at < labels.Labels.size(); ++at) {
        int& label = labels.Labels[at];
        // Needs the old label, so it comes before the renumbering. Full opacity also keeps
        // GrowIntoSoftEdges from spreading into the dropped area.
        if (label != 0 && renumbered[static_cast<std::size_t>(label)] == 0) outline.Alpha[at] = 255;
        label = renumbered[static_cast<std::size_t>(label)];
    }
    labels.Count = count;
}

void GrowIntoSoftEdges(RegionLabels& labels, const AlphaMask& outline, int maxDistance) {
    // Breadth first from every labelled pixel at once: each rim pixel joins the area it is closest to.
    // The rim of a line is a pixel or two wide; going no further keeps the seam between two lines that
    // nearly touch (never fully opaque) from joining the areas on either side.
    std::vector<int> distance(labels.Labels.size(), 0);
    std::deque<std::size_t> frontier;
    for (std::size_t at = 0; at < labels.Labels.size(); ++at) {
        if (labels.Labels[at] != 0) frontier.push_back(at);
    }
    while (!frontier.empty()) {
        std::size_t at = frontier.front();
        frontier.pop_front();
        // A pixel at the limit keeps its label but passes it no further; with a limit of 0 nothing
        // grows.
        if (distance[at] >= maxDistance) continue;
        int x = static_cast<int>(at % labels.Width), y = static_cast<int>(at / labels.Width);
        for (auto [dx, dy] : kSteps) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= labels.Width || ny >= labels.Height) continue;
            std::size_t next = static_cast<std::size_t>(ny) * labels.Width + nx;
            if (labels.Labels[next] != 0 || outline.Alpha[next] == 255) continue;
            // The first area to reach a pixel keeps it. At equal distance that is the one earlier
            // in the queue.
            labels.Labels[next] = labels.Labels[at];
            distance[next] = distance[at] + 1;
            frontier.push_back(next);
        }
    }
}

void SealLines(const RegionLabels& labels, AlphaMask& outline) {
    for (std::size_t at = 0; at < labels.Labels.size(); ++at) {
        if (labels.Labels[at] == 0) outline.Alpha[at] = 255;
    }
}

// Looking right and down from every pixel covers each neighbouring pair once. Contact at a corner
// is allowed, matching the steps used for labelling.
bool AreasAreSeparated(const RegionLabels& labels) {
    for (int y = 0; y < labels.Height; ++y) {
        for (int x = 0; x < labels.Width; ++x) {
            int here = labels.At(x, y);
            if (here == 0) continue;
            if (x + 1 < labels.Width && labels.At(x + 1, y) != 0 && labels.At(x + 1, y) != here) return false;
            if (y + 1 < labels.Height && labels.At(x, y + 1) != 0 && labels.At(x, y + 1) != here) return false;
        }
    }
    return true;
}

// The same count and scheme give the same colours, and a larger count only adds to the end. The
// first Bright one has hue 0.728, saturation 0.35 and value 1, which comes to 199, 166, 255.
std::vector<Rgb> DistinctColors(int count, ColorScheme scheme) {
    std::vector<Rgb> colors;
    std::unordered_set<std::uint32_t> used;
    // Golden-ratio hue steps keep neighbouring numbers far apart on the colour wheel.
    double hue = 0.11;
    for (int i = 0; i < count; ++i) {
        // Saturation changes every 6 colours and brightness every 18: number 25 in Bright has band
        // 1, so saturation 0.55 and value 0.92.
        double band = (i / 6) % 3;
        double saturation = scheme == ColorScheme::Bright ? 0.35 + 0.2 * band : 0.55 + 0.15 * band;
        // Dark, but never below a quarter of full brightness: darker still is line to the region reader.
        double value = scheme == ColorScheme::Bright ? 1.0 - 0.08 * ((i / 18) % 3) : 0.28 + 0.06 * ((i / 18) % 3);
        Rgb color;
        std::uint32_t key = 0;
        int attempts = 0;
        do {
            // Past a few hundred areas one brightness runs out of distinct colours; step to the next.
            if (++attempts % 64 == 0) value = std::min(1.0, value + 0.02);
            hue += 0.6180339887498949;
            color = FromHsv(hue, saturation, value);
            // One number per colour, for the lookup in used. Key 0 is black, which is never handed
            // out.
            key = (std::uint32_t{color.R} << 16) | (std::uint32_t{color.G} << 8) | color.B;
        } while (key == 0 || used.contains(key));
        used.insert(key);
        colors.push_back(color);
    }
    return colors;
}

}  // namespace wobblo::content
