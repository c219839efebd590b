#pragma once

#include "tools/content/ContentGenerator.hpp"
#include "tools/content/AreaFinder.hpp"
#include "tools/content/RegionMap.hpp"

#include <filesystem>
#include <optional>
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
};

// A drawing cut into its areas. The outline is the drawing's lines as drawn, with bridges across
// the closed gaps; the labels give every pixel, lines included, to its nearest area.
struct ImportedDrawing {
    SurfacePtr Outline{nullptr, cairo_surface_destroy};
    RegionLabels Labels;
    // The drawing as read (scaled down when larger than the rules allow), on transparent paper.
    SurfacePtr Sheet{nullptr, cairo_surface_destroy};
    // The drawing was larger than the rules allow and was scaled down.
    bool Scaled = false;
    // Darkness from which a pixel was taken for line.
    std::uint8_t Threshold = 128;
    // The areas too small to tap that joined a neighbour.
    std::vector<SmallArea> Merged;
};

// Why a drawing cannot be a page, and where in it when the problem has places (circled by CirclePlaces
// on the sheet).
struct DrawingProblem {
    std::string Reason;
    std::vector<SmallArea> Places{};
    SurfacePtr Sheet{nullptr, cairo_surface_destroy};
};

// How dark each pixel is, times its opacity: a light or transparent background reads as nothing,
// a line of any dark colour as line.
AlphaMask DarknessOf(cairo_surface_t* picture);

// Darkness measured from the paper's own: a cream or grey sheet reads as nothing, and its lines
// keep their soft edges.
void SubtractPaper(AlphaMask& coverage);

// The darkness of the drawing's darkest strokes (0 when nothing is drawn), and the darkness from
// which a pixel counts as line: half of it, at most half black.
std::uint8_t InkLevel(const AlphaMask& coverage);
std::uint8_t LineThreshold(std::uint8_t inkLevel);

// Why the picture is not line art (too much of it neither paper nor ink, or wide patches of
// mid-tone), or nothing when it is.
std::optional<std::string> NotLineArt(const AlphaMask& coverage, std::uint8_t inkLevel);

// The smallest area a child can tap on a page of this size: about a fingertip across with the
// canvas zoomed in all the way (four times). And the largest one that is a speck of dirt, merged
// without a word.
std::size_t SmallestTappableArea(int width, int height);
std::size_t LargestSpeck(int width, int height);

// "(x, y), (x, y)" of each place.
std::string Places(const std::vector<SmallArea>& places);

// The sheet on white with a red circle round each place.
SurfacePtr CirclePlaces(cairo_surface_t* sheet, const std::vector<SmallArea>& places);

// The drawing (PNG, or JPEG for scans), or the reason it cannot be a page (not a picture, not line
// art, empty, all line, fewer than two areas to colour).
std::variant<ImportedDrawing, DrawingProblem> ImportDrawing(const std::filesystem::path& png, const DrawingRules& rules = {});

}  // namespace wobblo::content
