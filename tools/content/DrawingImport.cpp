/*
 * Turns a PNG or JPEG line drawing into a colouring page: a black outline plus a label telling
 * which area a pixel belongs to. The picture is shrunk to the size limit, measured for darkness,
 * freed of the paper's own shade and closed at small gaps; then the areas between the lines are
 * labelled and their sizes checked. The steps build on each other's masks, so their order matters.
 * A drawing that cannot be used yields a message for its maker instead of a page.
 */
#include "tools/content/DrawingImport.hpp"

#include "engine/graphics/ImageCodec.hpp"
#include "engine/storage/AtomicFile.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

namespace wobblo::content {

namespace {

constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// The extra `+ radius` rounds the disc out to about radius + 0.5, so it has no single-pixel
// spikes. For radius 3 the limit is 12: (3, 1) with 10 is in, (3, 2) with 13 is out. Radius 0
// gives just the centre.
std::vector<std::pair<int, int>> Disc(int radius) {
    std::vector<std::pair<int, int>> offsets;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= radius * radius + radius) offsets.emplace_back(dx, dy);
    return offsets;
}

// Pixels that are `value` in `mask` and have a 4-neighbour (inside the picture) that is not.
template <typename Visit>
void ForEachEdge(const std::vector<std::uint8_t>& mask, int width, int height, std::uint8_t value, Visit visit) {
    // The visitor must write to a buffer other than `mask`, or freshly stamped pixels would count
    // as edges later in the same scan.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (mask[static_cast<std::size_t>(y) * width + x] != value) continue;
            for (const auto& step : kSteps) {
                int nx = x + step[0], ny = y + step[1];
                // Outside the picture counts as neither value, so a line running off the border is
                // not eaten away from there when it shrinks.
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                if (mask[static_cast<std::size_t>(ny) * width + nx] != value) {
                    visit(x, y);
                    break;
                }
            }
        }
}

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

// With radius 3, a gap 6 pixels wide between two long straight lines is filled from both sides,
// leaving no background from which shrinking could reopen it. A gap of 7 keeps one column in the
// middle, and the disc stamped from there clears all 7 again. Radius 0 returns the plain
// thresholded lines.
AlphaMask CloseGaps(const AlphaMask& coverage, int radius, std::uint8_t threshold) {
    const int width = coverage.Width, height = coverage.Height;
    std::vector<std::uint8_t> line(coverage.Alpha.size());
    for (std::size_t i = 0; i < line.size(); ++i) line[i] = coverage.Alpha[i] >= threshold ? 255 : 0;
    const auto disc = Disc(radius);
    auto stamp = [&](std::vector<std::uint8_t>& into, int x, int y, std::uint8_t value) {
        for (auto [dx, dy] : disc) {
            int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < width && ny < height) into[static_cast<std::size_t>(ny) * width + nx] = value;
        }
    };
    // Only the rim of a shape changes when it grows or shrinks, so the disc is stamped on edges alone.
    std::vector<std::uint8_t> grown = line;
    ForEachEdge(line, width, height, 255, [&](int x, int y) { stamp(grown, x, y, 255); });
    std::vector<std::uint8_t> shrunk = grown;
    ForEachEdge(grown, width, height, 0, [&](int x, int y) { stamp(shrunk, x, y, 0); });
    AlphaMask closed{width, height, std::move(line)};
    // Taking the maximum with the original line guarantees that closing only adds pixels and never
    // loses a drawn one.
    for (std::size_t i = 0; i < closed.Alpha.size(); ++i) closed.Alpha[i] = std::max(closed.Alpha[i], shrunk[i]);
    return closed;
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

std::variant<ImportedDrawing, std::string> ImportDrawing(const std::filesystem::path& png, const DrawingRules& rules) {
    // On failure cairo returns a surface in an error state rather than null, so the status has to
    // be asked before the picture is used.
    SurfacePtr picture{cairo_image_surface_create_from_png(png.c_str()), cairo_surface_destroy};
    cairo_status_t status = cairo_surface_status(picture.get());
    if (status == CAIRO_STATUS_FILE_NOT_FOUND) return png.string() + ": no such file";
    // A scan or a photo of a drawing is often a JPEG; the program's own decoder reads those.
    if (status != CAIRO_STATUS_SUCCESS) picture = FromJpeg(png);
    if (!picture) return png.string() + ": not a PNG or JPEG picture";

    ImportedDrawing drawing;
    SurfacePtr sheet = Normalised(picture.get(), rules.MaxSide, drawing.Scaled);
    AlphaMask coverage = DarknessOf(sheet.get());
    SubtractPaper(coverage);
    const int width = coverage.Width, height = coverage.Height;
    // Tested after the paper is subtracted, so a grey sheet with nothing on it does not pass as a
    // drawing.
    if (std::none_of(coverage.Alpha.begin(), coverage.Alpha.end(), [&](std::uint8_t a) { return a >= rules.LineThreshold; })) {
        return png.string() + ": the drawing has no lines (empty, or drawn too light)";
    }

    AlphaMask lines = CloseGaps(coverage, rules.GapRadius, rules.LineThreshold);
    drawing.Labels = LabelRegions(lines, rules.LineThreshold);
    // LargestSpeck is itself still a speck, so the limit passed is one higher. `lines` is read
    // again below to draw the outline.
    AbsorbSmallRegions(drawing.Labels, lines, LargestSpeck(width, height) + 1);
    if (drawing.Labels.Count == 0) return png.string() + ": the drawing is all line, there is no area to colour";

    std::vector<std::size_t> areas = RegionAreas(drawing.Labels);
    const std::size_t smallest = SmallestTappableArea(width, height);
    int tooSmall = 0, firstLabel = 0;
    for (int label = 1; label <= drawing.Labels.Count; ++label) {
        if (areas[static_cast<std::size_t>(label)] >= smallest) continue;
        // Counting goes on after the first hit so that the message can give the total, while only
        // the first label is kept for its position.
        if (++tooSmall == 1) firstLabel = label;
    }
    if (tooSmall > 0) {
        // The index of the label's first pixel splits into a position: at width 1000, index 12345
        // is (345, 12). Positions refer to the sheet after scaling, not to the file's own pixels.
        auto first = std::find(drawing.Labels.Labels.begin(), drawing.Labels.Labels.end(), firstLabel) - drawing.Labels.Labels.begin();
        return png.string() + ": " + std::to_string(tooSmall) + (tooSmall == 1 ? " area is" : " areas are") +
               " too small to tap, the first at (" + std::to_string(first % width) + ", " + std::to_string(first / width) +
               ") with " + std::to_string(areas[static_cast<std::size_t>(firstLabel)]) + " pixels (at least " +
               std::to_string(smallest) + " needed): close it into the line or draw it larger";
    }

    drawing.Outline = SurfacePtr{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy};
    cairo_surface_flush(drawing.Outline.get());
    unsigned char* data = cairo_image_surface_get_data(drawing.Outline.get());
    int stride = cairo_image_surface_get_stride(drawing.Outline.get());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            std::size_t at = static_cast<std::size_t>(y) * width + x;
            // Closed gaps become solid, and other pixels keep their soft coverage. Black
            // premultiplied by any alpha is still zero in its colour bytes, so shifting the alpha
            // is enough.
            std::uint32_t alpha = lines.Alpha[at] == 255 ? 255 : coverage.Alpha[at];
            row[x] = alpha << 24;
        }
    }
    cairo_surface_mark_dirty(drawing.Outline.get());

    // Paint reaches under every line, up to the middle between two areas, so no seam shows beside it.
    AlphaMask open{width, height, std::vector<std::uint8_t>(coverage.Alpha.size(), 0)};
    // This has to come after the size check: once labels spread under the lines, line pixels would
    // count towards an area and hide one that is too small.
    GrowIntoSoftEdges(drawing.Labels, open, INT_MAX);
    return drawing;
}

}  // namespace wobblo::content
