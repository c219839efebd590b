#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wobblo::content {

// Coverage of the drawn lines per pixel, row by row: 0 where nothing is drawn, 255 where a line is opaque.
struct AlphaMask {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Alpha;

    std::uint8_t At(int x, int y) const { return Alpha[static_cast<std::size_t>(y) * Width + x]; }
};

// Region number per pixel, row by row: 0 for line pixels, 1..Count for the enclosed areas, numbered in
// the order their first pixel appears in a row-by-row scan (so the area at the top-left corner is 1).
struct RegionLabels {
    int Width = 0;
    int Height = 0;
    int Count = 0;
    std::vector<int> Labels;

    int At(int x, int y) const { return Labels[static_cast<std::size_t>(y) * Width + x]; }
};

struct Rgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Light colours for a map that only the painting code reads; dark ones for a region image that is itself the picture
// (a neon page starts from it, and light glows best on dark).
enum class ColorScheme { Bright, Dark };

// Areas that are 4-connected through pixels whose coverage is below lineThreshold. Diagonal steps do
// not connect, so a line one pixel thick already separates two areas.
RegionLabels LabelRegions(const AlphaMask& outline, std::uint8_t lineThreshold = 128);

// Pixel count per label; index 0 counts the line pixels.
std::vector<std::size_t> RegionAreas(const RegionLabels& labels);

// Areas smaller than minArea (where lines meet at a sharp angle) cannot be coloured by a child;
// they become line: opaque in the outline, 0 in the labels. The other areas are renumbered in order.
void AbsorbSmallRegions(RegionLabels& labels, AlphaMask& outline, std::size_t minArea);

// Hands each line pixel that is not fully opaque (the anti-aliased rim of a line) to the nearest area,
// so that paint reaches under the soft edge of the line drawn above it and no white seam shows.
// Only pixels within maxDistance steps of an area are taken; fully opaque line pixels stay 0.
void GrowIntoSoftEdges(RegionLabels& labels, const AlphaMask& outline, int maxDistance = 2);

// Line pixels that no area took (the grey seam where two lines nearly meet) become opaque, so the
// outline covers exactly what the region image leaves to the line.
void SealLines(const RegionLabels& labels, AlphaMask& outline);

// True when no two different areas touch side by side: every border between areas is line.
bool AreasAreSeparated(const RegionLabels& labels);

// count distinct, opaque colours, none of them black (the line colour of a region image).
std::vector<Rgb> DistinctColors(int count, ColorScheme scheme);

}  // namespace wobblo::content
