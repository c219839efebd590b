#pragma once

#include "tools/content/RegionMap.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wobblo::content {

// The areas of a line drawing, found by rolling a ball of a given radius through the paper: where the
// ball cannot pass, a gap in a line is closed, whatever the width of the lines beside it; a line drawn
// whole always separates, however thin. Beyond the picture's edge lies open paper, so the edge never
// closes anything off; a line that runs into the edge goes on beyond it.
//
// `line` holds one byte per pixel, row by row, non-zero for line. In the result line pixels are 0,
// every other pixel belongs to an area, and `Bridges` lists the pixels (row-by-row indices) that
// became line where two areas met in a gap, so that the outline can show where paint stops.
struct TrappedAreas {
    RegionLabels Labels;
    std::vector<std::size_t> Bridges;
};
TrappedAreas FindAreas(const std::vector<std::uint8_t>& line, int width, int height, int ballRadius);

// Where an area too small to tap was, for the content maker: its middle and a radius that encloses it.
struct SmallArea {
    int X = 0;
    int Y = 0;
    int Radius = 0;
    std::size_t Pixels = 0;
};

// Merges every area whose size (in `pixels`, per label, index 0 unused) is below minArea into the
// neighbour it shares the longest border with, in `labels` where every pixel has an area (lines
// already shared out), so a tap beside it colours it too. Areas are taken smallest first, and an area
// that is still too small after taking one in merges on. Returns the merged areas of at least
// `reportFrom` pixels (smaller ones are specks of no interest to anyone); labels are renumbered in
// the order their first pixel appears.
std::vector<SmallArea> MergeSmallAreas(RegionLabels& labels, const std::vector<std::size_t>& pixels, std::size_t minArea,
                                       std::size_t reportFrom);

}  // namespace wobblo::content
