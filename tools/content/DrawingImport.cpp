#include "tools/content/DrawingImport.hpp"

#include "engine/graphics/ImageCodec.hpp"
#include "engine/storage/AtomicFile.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace wobblo::content {

namespace {

// The drawing on a transparent ARGB sheet, scaled down when it is larger than maxSide.
SurfacePtr Normalised(cairo_surface_t* picture, int maxSide, bool& scaled) {
    int width = cairo_image_surface_get_width(picture), height = cairo_image_surface_get_height(picture);
    // The factor is capped at 1, so small drawings are never enlarged. With maxSide 2048, a 4096
    // by 3000 picture gets 0.5 and becomes 2048 by 1500. The lower bound of 1 below keeps a very
    // thin strip from rounding to nothing.
    double factor = std::min(1.0, static_cast<double>(maxSide) / std::max(width, height));
    scaled = factor < 1.0;
    int w = std::max(1, static_cast<int>(std::lround(width * factor)));
    int h = std::max(1, static_cast<int>(std::lround(height * factor)));
    SurfacePtr sheet{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy};
    cairo_t* cr = cairo_create(sheet.get());
    // Each axis is scaled by its rounded size rather than by `factor`, so the picture fills the
    // sheet exactly and leaves no half-transparent last row or column.
    cairo_scale(cr, static_cast<double>(w) / width, static_cast<double>(h) / height);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(sheet.get());
    return sheet;
}

// The JPEG as an opaque cairo surface, or null when the file is none.
SurfacePtr FromJpeg(const std::filesystem::path& file) {
    auto bytes = engine::AtomicFile::Read(file);
    if (!bytes || !engine::ImageCodec::IsJpeg(*bytes)) return {nullptr, cairo_surface_destroy};
    auto texture = engine::ImageCodec::DecodeJpeg(*bytes);
    if (!texture) return {nullptr, cairo_surface_destroy};
    const int width = texture->GetWidth(), height = texture->GetHeight();
    SurfacePtr surface{cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy};
    // Pixels are written behind cairo's back here: flush before touching them, mark dirty
    // afterwards. Rows are found through the stride, which may be wider than the pixels need.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = texture->PixelAt(x, y);
            row[x] = 0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

}  // namespace

// Finds the smallest level that at least half the pixels do not exceed, then stretches the rest
// back to the full range. With 60 of 100 pixels at 20 and 40 at 200, paper is 20: the 60 become 0,
// the 40 become 180 * 255 / 235 = 195, and 255 would stay 255.
void SubtractPaper(AlphaMask& coverage) {
    // A drawing is mostly paper, so the median darkness is the paper's.
    std::vector<std::size_t> histogram(256, 0);
    for (std::uint8_t a : coverage.Alpha) ++histogram[a];
    std::size_t seen = 0, paper = 0;
    while (paper < 255 && (seen += histogram[paper]) * 2 < coverage.Alpha.size()) ++paper;
    // At 0 there is nothing to subtract. From 128 up more than half the picture is dark, so the
    // median is not taken for paper and the mask stays as it was.
    if (paper == 0 || paper >= 128) return;
    for (std::uint8_t& a : coverage.Alpha) a = static_cast<std::uint8_t>(a <= paper ? 0 : (a - paper) * 255 / (255 - paper));
}

AlphaMask DarknessOf(cairo_surface_t* picture) {
    cairo_surface_flush(picture);
    int width = cairo_image_surface_get_width(picture), height = cairo_image_surface_get_height(picture);
    // The top byte of a surface without alpha carries no opacity, so such pixels count as fully
    // opaque.
    bool opaque = cairo_image_surface_get_format(picture) != CAIRO_FORMAT_ARGB32;
    AlphaMask mask{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
    const unsigned char* data = cairo_image_surface_get_data(picture);
    int stride = cairo_image_surface_get_stride(picture);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = row[x];
            // Premultiplied: opacity minus premultiplied brightness is opacity times darkness.
            double alpha = opaque ? 255 : static_cast<double>(p >> 24);
            // The weights add up to 1, so white cancels its alpha at any opacity: opaque white
            // gives 255 - 255 = 0. Half-transparent black (alpha 128) gives 128, and opaque pure
            // blue about 226.
            double light = 0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF);
            mask.Alpha[static_cast<std::size_t>(y) * width + x] =
                static_cast<std::uint8_t>(std::lround(std::clamp(alpha - light, 0.0, 255.0)));
        }
    }
    return mask;
}

// The shorter side decides: 1024 gives 8 * 8 = 64 pixels, 2048 gives 256. Up to 512 the floor of
// 16 applies.
std::size_t SmallestTappableArea(int width, int height) {
    double side = std::min(width, height) / 128.0;
    return std::max<std::size_t>(16, static_cast<std::size_t>(side * side));
}

// Half the side length of the tappable minimum, so about a quarter of its area: 16 pixels at 1024,
// 64 at 2048. Sizes between the two limits are what ImportDrawing rejects.
std::size_t LargestSpeck(int width, int height) {
    double side = std::min(width, height) / 256.0;
    return std::max<std::size_t>(2, static_cast<std::size_t>(side * side));
}

namespace {

// Darkness below this is paper (after the paper's own is taken away): dust, a scanner's noise.
constexpr std::uint8_t kFaint = 24;

// Lines on paper leave few pixels between the two: the soft rims of the lines. More than this
// share of the picture in between, or this share of what is drawn in wide patches of it, is shading,
// colour or a photograph (line art by other people measured below 1 % in patches, painted clip art
// from 7 % up).
constexpr double kMostInBetween = 0.25;
constexpr double kMostInBetweenPatches = 0.05;
constexpr int kPatchRadius = 3;

std::string Percent(double share) { return std::to_string(static_cast<int>(std::lround(share * 100))) + " %"; }

// The pixels whose whole square of kPatchRadius around them is mid-tone.
std::size_t PatchPixels(const std::vector<std::uint8_t>& between, int width, int height) {
    const int span = 2 * kPatchRadius + 1;
    std::vector<std::uint8_t> rows(between.size(), 0);
    for (int y = 0; y < height; ++y) {
        int run = 0;
        for (int x = 0; x < width; ++x) {
            run = between[static_cast<std::size_t>(y) * width + x] ? run + 1 : 0;
            if (run >= span) rows[static_cast<std::size_t>(y) * width + x - kPatchRadius] = 1;
        }
    }
    std::size_t patches = 0;
    for (int x = 0; x < width; ++x) {
        int run = 0;
        for (int y = 0; y < height; ++y) {
            run = rows[static_cast<std::size_t>(y) * width + x] ? run + 1 : 0;
            if (run >= span) ++patches;
        }
    }
    return patches;
}

}  // namespace

std::string Places(const std::vector<SmallArea>& places) {
    std::string text;
    for (const SmallArea& place : places) {
        if (!text.empty()) text += ", ";
        text += '(';
        text += std::to_string(place.X);
        text += ", ";
        text += std::to_string(place.Y);
        text += ')';
    }
    return text;
}

std::uint8_t InkLevel(const AlphaMask& coverage) {
    std::vector<std::size_t> histogram(256, 0);
    std::size_t drawn = 0;
    for (std::uint8_t a : coverage.Alpha) {
        ++histogram[a];
        if (a >= kFaint) ++drawn;
    }
    if (drawn == 0) return 0;
    // The darkest tenth of what is drawn: the strokes' own darkness, not their soft rims.
    std::size_t seen = 0;
    int level = 255;
    while (level > kFaint && (seen += histogram[static_cast<std::size_t>(level)]) * 10 < drawn) --level;
    return static_cast<std::uint8_t>(level);
}

std::uint8_t LineThreshold(std::uint8_t inkLevel) { return static_cast<std::uint8_t>(std::clamp((inkLevel + 1) / 2, int{kFaint}, 128)); }

std::optional<std::string> NotLineArt(const AlphaMask& coverage, std::uint8_t inkLevel) {
    const int inky = inkLevel * 3 / 4;
    std::vector<std::uint8_t> between(coverage.Alpha.size());
    std::size_t inBetween = 0;
    for (std::size_t at = 0; at < between.size(); ++at) {
        const std::uint8_t a = coverage.Alpha[at];
        between[at] = a >= kFaint && a < inky;
        inBetween += between[at];
    }
    const double all = static_cast<double>(std::max<std::size_t>(1, between.size()));
    if (inBetween / all > kMostInBetween) {
        return "this is not line art (a photograph or a painting?): only " + Percent(1 - inBetween / all) +
               " of its pixels are paper or ink";
    }
    const auto drawn = std::count_if(coverage.Alpha.begin(), coverage.Alpha.end(), [](std::uint8_t a) { return a >= kFaint; });
    const double patches = PatchPixels(between, coverage.Width, coverage.Height) / static_cast<double>(std::max<std::ptrdiff_t>(1, drawn));
    if (patches > kMostInBetweenPatches) {
        return "this is not line art (a photograph or a painting?): " + Percent(patches) + " of what is drawn is wide patches of mid-tone";
    }
    return std::nullopt;
}

SurfacePtr CirclePlaces(cairo_surface_t* sheet, const std::vector<SmallArea>& places) {
    const int width = cairo_image_surface_get_width(sheet), height = cairo_image_surface_get_height(sheet);
    SurfacePtr picture{cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy};
    cairo_t* cr = cairo_create(picture.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_surface(cr, sheet, 0, 0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
    cairo_set_line_width(cr, std::max(2.0, std::min(width, height) / 400.0));
    for (const SmallArea& place : places) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, place.X + 0.5, place.Y + 0.5, place.Radius, 0, 2 * M_PI);
    }
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(picture.get());
    return picture;
}

std::variant<ImportedDrawing, DrawingProblem> ImportDrawing(const std::filesystem::path& png, const DrawingRules& rules) {
    auto refuse = [&](std::string reason) { return DrawingProblem{png.string() + ": " + std::move(reason)}; };
    SurfacePtr picture{cairo_image_surface_create_from_png(png.c_str()), cairo_surface_destroy};
    cairo_status_t status = cairo_surface_status(picture.get());
    if (status == CAIRO_STATUS_FILE_NOT_FOUND) return refuse("no such file");
    // A scan or a photo of a drawing is often a JPEG; the program's own decoder reads those.
    if (status != CAIRO_STATUS_SUCCESS) picture = FromJpeg(png);
    if (!picture) return refuse("not a PNG or JPEG picture");

    ImportedDrawing drawing;
    drawing.Sheet = Normalised(picture.get(), rules.MaxSide, drawing.Scaled);
    AlphaMask coverage = DarknessOf(drawing.Sheet.get());
    SubtractPaper(coverage);
    const int width = coverage.Width, height = coverage.Height;
    const std::uint8_t ink = InkLevel(coverage);
    if (ink == 0) return refuse("the drawing has no lines (empty, or drawn too light)");
    if (auto problem = NotLineArt(coverage, ink)) return refuse(*problem);

    // Light or thin lines are line from half their own darkness, black ones from half black.
    drawing.Threshold = LineThreshold(ink);
    std::vector<std::uint8_t> line(coverage.Alpha.size());
    for (std::size_t at = 0; at < line.size(); ++at) line[at] = coverage.Alpha[at] >= drawing.Threshold;
    TrappedAreas found = FindAreas(line, width, height, rules.GapRadius);
    if (found.Labels.Count == 0) return refuse("the drawing is all line, there is no area to colour");

    // Every pixel to its nearest area, so paint reaches under the lines and no seam shows beside them;
    // then what is too small to tap joins its neighbour (the sizes count only the paper of each area).
    const std::vector<std::size_t> paper = RegionAreas(found.Labels);
    drawing.Labels = std::move(found.Labels);
    AlphaMask open{width, height, std::vector<std::uint8_t>(coverage.Alpha.size(), 0)};
    GrowIntoSoftEdges(drawing.Labels, open, INT_MAX);
    drawing.Merged = MergeSmallAreas(drawing.Labels, paper, SmallestTappableArea(width, height), LargestSpeck(width, height) + 1);
    if (drawing.Labels.Count < 2) {
        DrawingProblem problem = refuse("a page needs at least two areas a child can colour, this drawing has " +
                                        std::to_string(drawing.Labels.Count));
        if (!drawing.Merged.empty()) {
            problem.Reason += "; " + std::to_string(drawing.Merged.size()) + " too small to tap at " + Places(drawing.Merged);
        }
        problem.Places = std::move(drawing.Merged);
        problem.Sheet = std::move(drawing.Sheet);
        return problem;
    }

    // The drawing's own lines, soft rims included, and the bridges across the closed gaps. Line
    // lighter than half black is darkened to half black, so that the program reads it as line too.
    const std::uint32_t threshold = drawing.Threshold;
    std::vector<std::uint8_t> bridge(coverage.Alpha.size(), 0);
    for (std::size_t at : found.Bridges) bridge[at] = 1;
    drawing.Outline = SurfacePtr{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy};
    cairo_surface_flush(drawing.Outline.get());
    unsigned char* data = cairo_image_surface_get_data(drawing.Outline.get());
    int stride = cairo_image_surface_get_stride(drawing.Outline.get());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            std::size_t at = static_cast<std::size_t>(y) * width + x;
            const std::uint32_t drawn = coverage.Alpha[at];
            const std::uint32_t alpha = bridge[at] ? 255 : drawn >= threshold ? std::max<std::uint32_t>(drawn, 128) : drawn;
            row[x] = alpha << 24;
        }
    }
    cairo_surface_mark_dirty(drawing.Outline.get());
    return drawing;
}

}  // namespace wobblo::content
