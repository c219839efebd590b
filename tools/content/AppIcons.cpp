/*
 * Draws the app's button and badge icons and the program's own icon with cairo, and writes them as
 * PNG files. The two public functions create the folder, then hand one draw function after another
 * to WriteIcon, which supplies a fresh surface and saves the result. Draw functions place
 * everything as fractions of the side length s, so the same code serves any size. Errors come back
 * as a message, with nullopt meaning success; the first failure ends the run and leaves the files
 * already written in place.
 */
#include "tools/content/AppIcons.hpp"

#include "tools/content/LineArt.hpp"

#include <cairo.h>

#include <cmath>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

namespace wobblo::content {
namespace fs = std::filesystem;

namespace {

// Side in pixels of the app icons; the program icon takes its sizes from kProgramIconSizes
// instead.
constexpr int kSize = 128;
constexpr double kPi = 3.14159265358979323846;

using Draw = std::function<void(cairo_t*, double)>;


void DrawHeart(cairo_t* cr, double s) {
    Heart(cr, s / 2, s * 0.55, s * 0.8);
    SetWhite(cr);
    cairo_fill(cr);
}

void DrawStar(cairo_t* cr, double s) {
    Star(cr, s / 2, s * 0.54, s * 0.47, s * 0.21, 5, -90);
    SetWhite(cr);
    cairo_fill(cr);
}

void DrawHeartOutline(cairo_t* cr, double s) {
    Heart(cr, s / 2, s * 0.55, s * 0.72);
    SetWhite(cr);
    RoundLines(cr, s * 0.09);
    cairo_stroke(cr);
}

void DrawPlay(cairo_t* cr, double s) {
    // Rounded corners come from stroking the filled triangle with round joins.
    Polygon(cr, {{s * 0.38, s * 0.26}, {s * 0.74, s * 0.5}, {s * 0.38, s * 0.74}});
    SetWhite(cr);
    RoundLines(cr, s * 0.1);
    // Preserve keeps the path for the stroke that follows; a plain cairo_fill would clear it and
    // the corners would stay sharp.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void DrawDownload(cairo_t* cr, double s) {
    SetWhite(cr);
    RoundLines(cr, s * 0.11);
    Polyline(cr, {{s * 0.5, s * 0.18}, {s * 0.5, s * 0.6}});
    Polyline(cr, {{s * 0.32, s * 0.44}, {s * 0.5, s * 0.62}, {s * 0.68, s * 0.44}});
    Polyline(cr, {{s * 0.24, s * 0.8}, {s * 0.76, s * 0.8}});
    cairo_stroke(cr);
}

void DrawBack(cairo_t* cr, double s) {
    SetWhite(cr);
    RoundLines(cr, s * 0.12);
    // The shaft stops at 0.26, just short of the arrowhead's tip at 0.24, so its round end stays
    // hidden under the head.
    Polyline(cr, {{s * 0.76, s * 0.5}, {s * 0.26, s * 0.5}});
    Polyline(cr, {{s * 0.46, s * 0.28}, {s * 0.24, s * 0.5}, {s * 0.46, s * 0.72}});
    cairo_stroke(cr);
}

void DrawSearch(cairo_t* cr, double s) {
    SetWhite(cr);
    RoundLines(cr, s * 0.11);
    Circle(cr, s * 0.43, s * 0.43, s * 0.22);
    cairo_stroke(cr);
    // The ring's edge on the diagonal lies at 0.43 + 0.22 * 0.707, about 0.586, so a handle
    // starting at 0.6 meets it within the line's thickness.
    Polyline(cr, {{s * 0.6, s * 0.6}, {s * 0.8, s * 0.8}});
    cairo_stroke(cr);
}

// The shared background of the type badges, drawn first because what follows paints over it.
// Radius 0.47 plus half the 0.06 line gives 0.5, so the white rim just touches the image's edge.
void Badge(cairo_t* cr, double s, unsigned color) {
    Circle(cr, s / 2, s / 2, s * 0.47);
    SetRgb(cr, color);
    cairo_fill_preserve(cr);
    SetWhite(cr);
    cairo_set_line_width(cr, s * 0.06);
    cairo_stroke(cr);
}

// A crayon on a grape badge: a page to colour in.
void DrawColoringBadge(cairo_t* cr, double s) {
    Badge(cr, s, 0x9C6ADE);
    cairo_save(cr);
    // With the origin at the badge's centre, the crayon is laid out upright with its tip at
    // negative y. The turn of -45 degrees then leans the tip to the upper left. The restore at the
    // end undoes both steps for later drawing.
    cairo_translate(cr, s / 2, s / 2);
    cairo_rotate(cr, -kPi / 4);
    RoundRect(cr, -s * 0.1, -s * 0.2, s * 0.2, s * 0.4, s * 0.03);
    SetWhite(cr);
    cairo_fill(cr);
    Polygon(cr, {{-s * 0.1, -s * 0.22}, {0, -s * 0.36}, {s * 0.1, -s * 0.22}});
    SetRgb(cr, 0xFFD54F);
    cairo_fill(cr);
    RoundRect(cr, -s * 0.1, s * 0.08, s * 0.2, s * 0.05, s * 0.01);
    SetRgb(cr, 0xFF7A6B);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A glowing star on a night badge: a neon page.
void DrawNeonBadge(cairo_t* cr, double s) {
    Badge(cr, s, 0x1D1B4A);
    Star(cr, s / 2, s * 0.52, s * 0.3, s * 0.13, 5, -90);
    SetRgb(cr, 0xFFE066);
    // The path is kept so that the translucent pink line runs along the star's edge, half of it
    // over the yellow, which gives the glow.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 0.5, 0.9, 0.8);
    RoundLines(cr, s * 0.05);
    cairo_stroke(cr);
}

// A smiling mask on an orange badge: a page to wear as a selfie.
void DrawSelfieBadge(cairo_t* cr, double s) {
    Badge(cr, s, 0xFFA94D);
    SetWhite(cr);
    Circle(cr, s / 2, s / 2, s * 0.26);
    cairo_fill(cr);
    SetRgb(cr, 0x3A2E4D);
    Circle(cr, s * 0.41, s * 0.45, s * 0.035);
    Circle(cr, s * 0.59, s * 0.45, s * 0.035);
    cairo_fill(cr);
    RoundLines(cr, s * 0.04);
    // Starts the mouth without a current point; cairo_arc would otherwise join one to the arc's
    // start with a straight line.
    cairo_new_sub_path(cr);
    // Angles grow clockwise on screen because y points down: 27 to 153 degrees passes through 90,
    // the bottom of the circle, and so makes a smile.
    cairo_arc(cr, s / 2, s * 0.53, s * 0.11, 0.15 * kPi, 0.85 * kPi);
    cairo_stroke(cr);
}

// The program's own icon for desktops and stores: a painter's palette with four bright blobs of
// paint and a brush, on a rounded sunny square.
void DrawProgramIcon(cairo_t* cr, double s) {
    RoundRect(cr, s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.2);
    SetRgb(cr, 0xFFC93C);
    cairo_fill(cr);
    Blob(cr, {{s * 0.18, s * 0.52}, {s * 0.3, s * 0.24}, {s * 0.62, s * 0.18}, {s * 0.84, s * 0.36},
              {s * 0.8, s * 0.62}, {s * 0.6, s * 0.68}, {s * 0.52, s * 0.82}, {s * 0.3, s * 0.8}});
    SetWhite(cr);
    cairo_fill_preserve(cr);
    SetRgb(cr, 0x3D2B1F);
    RoundLines(cr, s * 0.035);
    cairo_stroke(cr);
    // The palette's thumb hole is painted, not cut out, so its colour must stay the same as the
    // square's.
    Circle(cr, s * 0.44, s * 0.66, s * 0.06);
    SetRgb(cr, 0xFFC93C);
    cairo_fill(cr);
    const std::pair<Point, unsigned> blobs[] = {
        {{s * 0.33, s * 0.46}, 0xFF5A5F}, {{s * 0.45, s * 0.32}, 0x3DA5FF}, {{s * 0.62, s * 0.3}, 0x5BD75B}, {{s * 0.7, s * 0.48}, 0xB06BFF}};
    for (const auto& [at, color] : blobs) {
        Circle(cr, at.first, at.second, s * 0.065);
        SetRgb(cr, color);
        cairo_fill(cr);
    }
    cairo_save(cr);
    // Here the turn is +45 degrees: the handle, along positive y, points to the lower left and the
    // bristles to the upper right. The bristles come last to cover the handle's top end.
    cairo_translate(cr, s * 0.72, s * 0.7);
    cairo_rotate(cr, kPi / 4);
    RoundRect(cr, -s * 0.035, -s * 0.02, s * 0.07, s * 0.26, s * 0.03);
    SetRgb(cr, 0xC0713A);
    cairo_fill(cr);
    Ellipse(cr, 0, -s * 0.08, s * 0.05, s * 0.1);
    SetRgb(cr, 0xFF5A5F);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Draws one square icon and saves it. The surface starts fully transparent, so whatever the draw
// function leaves untouched stays see-through in the PNG.
std::optional<std::string> WriteIcon(const Draw& draw, int size, const fs::path& path) {
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size), cairo_surface_destroy);
    cairo_t* cr = cairo_create(surface.get());
    draw(cr, size);
    // The context goes first and the surface is flushed, so that pending drawing has reached the
    // pixels before they are written; the unique_ptr releases the surface on either return.
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    if (!WritePng(surface.get(), path)) return "cannot write " + path.string();
    return std::nullopt;
}

}  // namespace

std::optional<std::string> WriteProgramIcons(const fs::path& folder) {
    std::error_code error;
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is no error.
    fs::create_directories(folder, error);
    if (error) return "cannot create " + folder.string();
    // Each size is drawn anew rather than scaled from a larger image, so line widths follow the
    // size and edges stay sharp.
    for (int size : kProgramIconSizes) {
        if (auto failure = WriteIcon(DrawProgramIcon, size, folder / ("wobblo-" + std::to_string(size) + ".png"))) return failure;
    }
    return std::nullopt;
}

std::optional<std::string> WriteAppIcons(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return "cannot create " + folder.string();
    // The names become the file names, "heart" giving heart.png, so renaming an entry renames the
    // file.
    const std::vector<std::pair<const char*, Draw>> icons = {
        {"heart", DrawHeart},           {"heart-outline", DrawHeartOutline}, {"play", DrawPlay},
        {"download", DrawDownload},     {"back", DrawBack},                  {"search", DrawSearch},
        {"type-coloring", DrawColoringBadge}, {"type-neon", DrawNeonBadge},  {"type-selfie", DrawSelfieBadge},
        {"star", DrawStar},
    };
    for (const auto& [name, draw] : icons) {
        if (auto failure = WriteIcon(draw, kSize, folder / (std::string(name) + ".png"))) return failure;
    }
    return std::nullopt;
}

}  // namespace wobblo::content
