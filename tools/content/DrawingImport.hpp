#pragma once

#include "tools/content/ContentGenerator.hpp"
#include "tools/content/RegionMap.hpp"

#include <filesystem>
#include <string>
#include <variant>

namespace wobblo::content {

// How a content maker's line drawing becomes a page.
struct DrawingRules {
    // Gaps in a line up to about twice this many pixels are closed, so a fill stops there.
    int GapRadius = 3;
    // Larger drawings are scaled down to this many pixels on their long side (the program's pages
    // are about 1024 wide; more only costs the device memory).
    int MaxSide = 2048;
    // Coverage from which a pixel is line.
    std::uint8_t LineThreshold = 128;
};

// A drawing cut into its areas. The outline is the drawing's lines in black, with the closed gaps
// and the specks too small to be anything drawn in; the labels give every pixel, lines included,
// to its nearest area.
struct ImportedDrawing {
    SurfacePtr Outline{nullptr, cairo_surface_destroy};
    RegionLabels Labels;
    // The drawing was larger than the rules allow and was scaled down.
    bool Scaled = false;
};

// How dark each pixel is, times its opacity: a light or transparent background reads as nothing,
// a line of any dark colour as line.
AlphaMask DarknessOf(cairo_surface_t* picture);

// Darkness measured from the paper's own: a cream or grey sheet reads as nothing, and its lines
// keep their soft edges.
void SubtractPaper(AlphaMask& coverage);

// The lines with every gap of at most 2 * radius pixels filled: a closing (grow by radius, then
// shrink by radius) of the pixels at or above threshold, returned as 255 (line) and 0.
AlphaMask CloseGaps(const AlphaMask& coverage, int radius, std::uint8_t threshold);

// The smallest area a child can tap on a page of this size: about a fingertip across with the
// canvas zoomed in all the way (four times). And the largest one that is a speck of dirt (it becomes
// line rather than a problem). Closing the gaps already fills anything narrower than about six pixels,
// so the first matters for large drawings.
std::size_t SmallestTappableArea(int width, int height);
std::size_t LargestSpeck(int width, int height);

// The drawing (PNG, or JPEG for scans), or the reason it cannot be a page (not a picture, empty,
// all line, an area too small).
std::variant<ImportedDrawing, std::string> ImportDrawing(const std::filesystem::path& png, const DrawingRules& rules = {});

}  // namespace wobblo::content
