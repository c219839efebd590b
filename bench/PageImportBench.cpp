// A content maker's drawing of 2048 by 1536 pixels made into a page's areas, next to reading the
// same PNG alone. Prints "@ key ours peer ratio" lines for bench/run.sh.
#include "tools/content/DrawingImport.hpp"

#include <cairo.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A busy page: rows of flowers in thin and thick lines, some with gaps, stripes and small eyes.
void DrawPage(const std::filesystem::path& path) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2048, 1536);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Six rows of eight cells, each 256 pixels square, fill 2048 by 1536 exactly. An outer radius
    // of 100 plus half the widest line, 2.5, stays clear of the cell's edge at 128, so
    // neighbouring flowers never touch.
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 8; ++column) {
            const double x = 128 + column * 256, y = 128 + row * 256;
            cairo_set_line_width(cr, 1 + (row + column) % 5);
            cairo_new_sub_path(cr);
            // The start angle leaves the gap: column 0 closes its ring, while column 7 starts at
            // 0.35 radians and leaves about 35 pixels open.
            cairo_arc(cr, x, y, 100, 0.05 * column, 2 * M_PI);
            // Without a new sub-path cairo would join the ring's end to the eye's start with a
            // stray line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, 30, 0, 2 * M_PI);
            for (int petal = 0; petal < 8; ++petal) {
                const double angle = petal * M_PI / 4;
                cairo_move_to(cr, x + 30 * std::cos(angle), y + 30 * std::sin(angle));
                cairo_line_to(cr, x + 100 * std::cos(angle), y + 100 * std::sin(angle));
            }
            // Nine stripes 5 pixels apart; their corners lie about 28 from the centre, inside the
            // eye's radius of 30. At line width 5 they merge into a solid block.
            for (double s = -20; s <= 20; s += 5) {
                cairo_move_to(cr, x + s, y - 20);
                cairo_line_to(cr, x + s, y + 20);
            }
            cairo_stroke(cr);
        }
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
}

// Needs at least one round; an even count gives the upper of the two middle times.
template <typename Work>
double MedianSeconds(int rounds, Work work) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main() {
    std::string folder = (std::filesystem::temp_directory_path() / "wobblo-page-bench-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so the path is built only afterwards.
    if (!::mkdtemp(folder.data())) return 1;
    const std::filesystem::path drawing = std::filesystem::path(folder) / "page.png";
    DrawPage(drawing);

    // Stays 0 if no round imports the drawing, which makes the exit status 1.
    int areas = 0;
    const double import = MedianSeconds(5, [&] {
        auto result = wobblo::content::ImportDrawing(drawing);
        if (auto* page = std::get_if<wobblo::content::ImportedDrawing>(&result)) areas = page->Labels.Count;
    });
    const double decode = MedianSeconds(5, [&] { cairo_surface_destroy(cairo_image_surface_create_from_png(drawing.c_str())); });
    std::filesystem::remove_all(folder);
    std::printf("# %d areas\n", areas);
    std::printf("@\tpage-import\t%.0f ms\t%.0f ms\t%.2f\n", import * 1e3, decode * 1e3, import / decode);
    return areas > 1 ? 0 : 1;
}
