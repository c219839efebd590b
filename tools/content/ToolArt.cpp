/*
 * Draws the app's small pictures with cairo and writes them as PNG files, sorted into folders for
 * glyphs, textures, patterns, stamps and decorations. WriteToolArt pairs file names with drawing
 * functions and passes each list to WriteSet, which gives every picture a new transparent surface
 * and context, calls its function and saves the result. The drawing functions share no state, and
 * they give positions and widths as fractions of the edge length, so a set can change size without
 * redrawing. Within a function order matters: later shapes cover earlier ones, and a cairo fill or
 * stroke uses up the current path unless it is the preserving kind.
 */
#include "tools/content/ToolArt.hpp"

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

constexpr double kPi = 3.14159265358979323846;

using Draw = std::function<void(cairo_t*, double)>;
// The name becomes the file name without ".png"; draw gets the context and the edge of the square
// picture in pixels.
struct Picture {
    const char* name;
    Draw draw;
};


// Glyphs: white, bold, readable at 64 pixels.

void BrushGlyph(cairo_t* cr, double s) {
    SetWhite(cr);
    // Widths scale like positions: at 128 pixels, 0.11 makes a line about 14 pixels thick.
    RoundLines(cr, s * 0.11);
    Polyline(cr, {{s * 0.72, s * 0.2}, {s * 0.44, s * 0.56}});
    cairo_stroke(cr);
    Blob(cr, {{s * 0.42, s * 0.52}, {s * 0.5, s * 0.62}, {s * 0.36, s * 0.8}, {s * 0.2, s * 0.82}, {s * 0.28, s * 0.64}});
    cairo_fill(cr);
}

void CrayonGlyph(cairo_t* cr, double s) {
    cairo_save(cr);
    // With the origin in the middle, the crayon is drawn upright and turned 45 degrees clockwise,
    // as cairo's y axis points down. The tip at (0, -0.42) lands near (0.80, 0.20) of the picture.
    cairo_translate(cr, s / 2, s / 2);
    cairo_rotate(cr, kPi / 4);
    SetWhite(cr);
    RoundRect(cr, -s * 0.12, -s * 0.22, s * 0.24, s * 0.5, s * 0.04);
    cairo_fill(cr);
    // The tip's base lies at -0.24 and the body starts at -0.22, which leaves a thin clear gap,
    // about 2.5 pixels at 128, to tell the two apart.
    Polygon(cr, {{-s * 0.12, -s * 0.24}, {0, -s * 0.42}, {s * 0.12, -s * 0.24}});
    cairo_fill(cr);
    cairo_restore(cr);
}

void BucketGlyph(cairo_t* cr, double s) {
    SetWhite(cr);
    Polygon(cr, {{s * 0.2, s * 0.38}, {s * 0.66, s * 0.38}, {s * 0.6, s * 0.82}, {s * 0.26, s * 0.82}});
    cairo_fill(cr);
    RoundLines(cr, s * 0.07);
    // The handle is the upper half of a circle centred on the rim, whose middle is (0.2 + 0.66) /
    // 2 = 0.43. It ends at 0.23 and 0.63, just inside the rim's corners.
    Arc(cr, s * 0.43, s * 0.38, s * 0.2, 180, 360);
    cairo_stroke(cr);
    // A drop falling from the rim.
    Blob(cr, {{s * 0.78, s * 0.46}, {s * 0.86, s * 0.62}, {s * 0.78, s * 0.7}, {s * 0.7, s * 0.62}});
    cairo_fill(cr);
}

void EraserGlyph(cairo_t* cr, double s) {
    cairo_save(cr);
    cairo_translate(cr, s / 2, s * 0.48);
    cairo_rotate(cr, -kPi / 5);
    SetWhite(cr);
    RoundRect(cr, -s * 0.32, -s * 0.15, s * 0.64, s * 0.3, s * 0.06);
    cairo_fill(cr);
    // CLEAR erases to transparent instead of painting, which cuts a gap between the eraser and its
    // sleeve. The band is 0.4 high against the body's 0.3, so it cuts through both edges.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, -s * 0.06, -s * 0.2, s * 0.05, s * 0.4);
    cairo_fill(cr);
    // Ends the rotation and the CLEAR operator, without which the line below would erase as well.
    // The white set after the save is dropped too, so it is set again.
    cairo_restore(cr);
    SetWhite(cr);
    RoundLines(cr, s * 0.06);
    Polyline(cr, {{s * 0.2, s * 0.86}, {s * 0.8, s * 0.86}});
    cairo_stroke(cr);
}

void TextureGlyph(cairo_t* cr, double s) {
    SetWhite(cr);
    // An even x + y picks five of the nine cells, as on a chessboard. The cells are 0.2 wide in
    // steps of 0.24, so they span 0.16 to 0.84 and sit centred; one fill paints them all.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if ((x + y) % 2 == 0) RoundRect(cr, s * (0.16 + x * 0.24), s * (0.16 + y * 0.24), s * 0.2, s * 0.2, s * 0.04);
    cairo_fill(cr);
}

void PatternGlyph(cairo_t* cr, double s) {
    SetWhite(cr);
    RoundLines(cr, s * 0.08);
    Polyline(cr, {{s * 0.14, s * 0.36}, {s * 0.32, s * 0.2}, {s * 0.5, s * 0.36}, {s * 0.68, s * 0.2}, {s * 0.86, s * 0.36}});
    Polyline(cr, {{s * 0.14, s * 0.7}, {s * 0.32, s * 0.54}, {s * 0.5, s * 0.7}, {s * 0.68, s * 0.54}, {s * 0.86, s * 0.7}});
    cairo_stroke(cr);
}

void StampGlyph(cairo_t* cr, double s) {
    SetWhite(cr);
    Star(cr, s / 2, s * 0.5, s * 0.38, s * 0.17, 5, -90);
    cairo_fill(cr);
}

void NeonGlyph(cairo_t* cr, double s) {
    SetWhite(cr);
    Star(cr, s / 2, s / 2, s * 0.4, s * 0.1, 4, -90);
    cairo_fill(cr);
    Circle(cr, s * 0.8, s * 0.22, s * 0.06);
    Circle(cr, s * 0.22, s * 0.78, s * 0.05);
    cairo_fill(cr);
}

// Draws redo's arrow and mirrors it for undo, so the two stay a matching pair.
void Turn(cairo_t* cr, double s, bool forward) {
    SetWhite(cr);
    RoundLines(cr, s * 0.1);
    cairo_save(cr);
    if (!forward) {
        // Together these map x to s - x: the arrowhead's corner at 0.77 moves to 0.23. The shift
        // must come before the flip, because cairo applies the later call to the points first; the
        // other way round the picture would land outside the canvas.
        cairo_translate(cr, s, 0);
        cairo_scale(cr, -1, 1);
    }
    // From 200 to 380 degrees is a half turn over the top. It ends at 20 degrees, near (0.74,
    // 0.65), close to the arrowhead's corner at (0.77, 0.6).
    Arc(cr, s * 0.5, s * 0.56, s * 0.26, 200, 380);
    cairo_stroke(cr);
    Polyline(cr, {{s * 0.82, s * 0.34}, {s * 0.77, s * 0.6}, {s * 0.54, s * 0.5}});
    cairo_stroke(cr);
    cairo_restore(cr);
}
void RedoGlyph(cairo_t* cr, double s) { Turn(cr, s, true); }
void UndoGlyph(cairo_t* cr, double s) { Turn(cr, s, false); }

void HomeGlyph(cairo_t* cr, double s) {
    SetWhite(cr);
    RoundLines(cr, s * 0.08);
    Polygon(cr, {{s * 0.5, s * 0.16}, {s * 0.86, s * 0.48}, {s * 0.14, s * 0.48}});
    // The roof's path is kept for the stroke, which widens it by half the line, 0.04, on each side
    // and softens its corners.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    cairo_rectangle(cr, s * 0.24, s * 0.46, s * 0.52, s * 0.38);
    cairo_fill(cr);
    // Cuts the door out of the wall; both end at 0.84, so the door is open at the bottom. The
    // operator is not put back, so anything drawn after this in the same function would erase too.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    RoundRect(cr, s * 0.43, s * 0.6, s * 0.14, s * 0.24, s * 0.04);
    cairo_fill(cr);
}

void ClearGlyph(cairo_t* cr, double s) {
    SetWhite(cr);
    RoundLines(cr, s * 0.07);
    RoundRect(cr, s * 0.22, s * 0.16, s * 0.56, s * 0.68, s * 0.06);
    cairo_stroke(cr);
    Star(cr, s * 0.66, s * 0.3, s * 0.14, s * 0.05, 4, -90);
    Star(cr, s * 0.38, s * 0.62, s * 0.1, s * 0.04, 4, -90);
    cairo_fill(cr);
}

void ZoomGlyph(cairo_t* cr, double s) {
    SetWhite(cr);
    RoundLines(cr, s * 0.1);
    Circle(cr, s * 0.42, s * 0.42, s * 0.24);
    // The lens is stroked before the handle and the plus are added. Its rim crosses the diagonal
    // at about 0.42 + 0.24 * 0.71 = 0.59, so the handle starting at 0.6 joins it.
    cairo_stroke(cr);
    Polyline(cr, {{s * 0.6, s * 0.6}, {s * 0.82, s * 0.82}});
    Polyline(cr, {{s * 0.42, s * 0.3}, {s * 0.42, s * 0.54}});
    Polyline(cr, {{s * 0.3, s * 0.42}, {s * 0.54, s * 0.42}});
    cairo_stroke(cr);
}

void PanGlyph(cairo_t* cr, double s) {
    SetWhite(cr);
    RoundLines(cr, s * 0.08);
    Polyline(cr, {{s * 0.5, s * 0.14}, {s * 0.5, s * 0.86}});
    Polyline(cr, {{s * 0.14, s * 0.5}, {s * 0.86, s * 0.5}});
    cairo_stroke(cr);
    // Both the length and the half width of each arrowhead. The upper head spans 0.08 to 0.2, so
    // the shaft's end at 0.14 is hidden inside it.
    const double a = s * 0.12;
    Polygon(cr, {{s * 0.5, s * 0.08}, {s * 0.5 + a, s * 0.08 + a}, {s * 0.5 - a, s * 0.08 + a}});
    Polygon(cr, {{s * 0.5, s * 0.92}, {s * 0.5 + a, s * 0.92 - a}, {s * 0.5 - a, s * 0.92 - a}});
    Polygon(cr, {{s * 0.08, s * 0.5}, {s * 0.08 + a, s * 0.5 + a}, {s * 0.08 + a, s * 0.5 - a}});
    Polygon(cr, {{s * 0.92, s * 0.5}, {s * 0.92 - a, s * 0.5 + a}, {s * 0.92 - a, s * 0.5 - a}});
    cairo_fill(cr);
}

void SizeGlyph(cairo_t* cr, double s) {
    SetWhite(cr);
    // The radii grow from left to right while the dots stay apart: the first ends at 0.27 and the
    // second starts at 0.31, then 0.53 against 0.54.
    Circle(cr, s * 0.2, s * 0.6, s * 0.07);
    Circle(cr, s * 0.42, s * 0.56, s * 0.11);
    Circle(cr, s * 0.72, s * 0.5, s * 0.18);
    cairo_fill(cr);
}

// Save into the gallery: an arrow down into a tray.
void SaveGlyph(cairo_t* cr, double s) {
    SetWhite(cr);
    RoundLines(cr, s * 0.1);
    Polyline(cr, {{s * 0.5, s * 0.14}, {s * 0.5, s * 0.56}});
    Polyline(cr, {{s * 0.3, s * 0.38}, {s * 0.5, s * 0.58}, {s * 0.7, s * 0.38}});
    Polyline(cr, {{s * 0.16, s * 0.62}, {s * 0.16, s * 0.84}, {s * 0.84, s * 0.84}, {s * 0.84, s * 0.62}});
    cairo_stroke(cr);
}

// Finished: a big tick.
void DoneGlyph(cairo_t* cr, double s) {
    SetWhite(cr);
    RoundLines(cr, s * 0.13);
    Polyline(cr, {{s * 0.18, s * 0.52}, {s * 0.4, s * 0.74}, {s * 0.82, s * 0.28}});
    cairo_stroke(cr);
}

// Textures: opaque tiles that repeat without seams.

void RainbowTexture(cairo_t* cr, double s) {
    const unsigned bands[] = {0xFF5252, 0xFFA94D, 0xFFE066, 0x6CCB5F, 0x4FC3F7, 0x9C6ADE};
    // Each band slants right by a whole tile from top to bottom, so twelve are needed for six
    // colours: bands 6 to 11 fill the top edge and 0 to 5 the bottom one. The colours repeat after
    // six, so both edges show the same sequence, and the left and right edges match as well.
    for (int i = 0; i < 12; ++i) {
        SetRgb(cr, bands[i % 6]);
        const double x = (i - 6) * s / 6;
        Polygon(cr, {{x, 0}, {x + s / 6, 0}, {x + s / 6 + s, s}, {x + s, s}});
        cairo_fill(cr);
    }
}

void DotsTexture(cairo_t* cr, double s) {
    SetRgb(cr, 0xFF8FB8);
    cairo_paint(cr);
    SetWhite(cr);
    // The upper row has dots at 0.25 and 0.75, the lower one at 0 and 0.5, which staggers them.
    // Comparing y with 0.25 is exact, as both come from the same literal.
    for (double y : {0.25, 0.75})
        for (double x : {0.25, 0.75}) Circle(cr, s * (y == 0.25 ? x : x - 0.25), s * y, s * 0.11);
    // The other half of the dot at x = 0: each edge cuts its dot in two, and neighbouring tiles
    // make it whole.
    Circle(cr, s, s * 0.75, s * 0.11);
    cairo_fill(cr);
}

void StarsTexture(cairo_t* cr, double s) {
    SetRgb(cr, 0x2459A8);
    cairo_paint(cr);
    SetRgb(cr, 0xFFE066);
    // Both stars and both dots keep clear of the tile's edges, so the plain ground alone meets at
    // the seams.
    Star(cr, s * 0.28, s * 0.3, s * 0.16, s * 0.07, 5, -90);
    Star(cr, s * 0.74, s * 0.72, s * 0.14, s * 0.06, 5, -90);
    cairo_fill(cr);
    SetWhite(cr);
    Circle(cr, s * 0.75, s * 0.22, s * 0.03);
    Circle(cr, s * 0.22, s * 0.8, s * 0.03);
    cairo_fill(cr);
}

void WavesTexture(cairo_t* cr, double s) {
    SetRgb(cr, 0x4FC3F7);
    cairo_paint(cr);
    SetWhite(cr);
    RoundLines(cr, s * 0.07);
    // Each wave leaves the tile at the height where it entered and in the same direction, (0.25,
    // -0.16), so the next tile carries it on without a step or a kink. The move_to keeps the two
    // waves apart although one stroke draws both.
    for (double y : {0.25, 0.75}) {
        cairo_move_to(cr, 0, s * y);
        cairo_curve_to(cr, s * 0.25, s * (y - 0.16), s * 0.25, s * (y - 0.16), s * 0.5, s * y);
        cairo_curve_to(cr, s * 0.75, s * (y + 0.16), s * 0.75, s * (y + 0.16), s, s * y);
    }
    cairo_stroke(cr);
}

// Patterns: bright marks on clear ground. The pattern brush tints them by the line colour, and
// choosing it sets white, which shows them as drawn.

void HeartsPattern(cairo_t* cr, double s) {
    SetRgb(cr, 0xFF5C8A);
    Heart(cr, s * 0.27, s * 0.3, s * 0.3);
    cairo_fill(cr);
    SetRgb(cr, 0xB388FF);
    Heart(cr, s * 0.77, s * 0.8, s * 0.3);
    cairo_fill(cr);
}

void ChecksPattern(cairo_t* cr, double s) {
    SetRgb(cr, 0x4FC3F7);
    // Two opposite quarters are painted and the other two stay clear; repeated tiles continue the
    // chessboard.
    cairo_rectangle(cr, 0, 0, s / 2, s / 2);
    cairo_fill(cr);
    SetRgb(cr, 0x6CCB5F);
    cairo_rectangle(cr, s / 2, s / 2, s / 2, s / 2);
    cairo_fill(cr);
}

void ZigzagPattern(cairo_t* cr, double s) {
    RoundLines(cr, s * 0.1);
    // Set after RoundLines so that this cap is the one in force at the stroke.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    const unsigned colors[] = {0xFFA94D, 0x9C6ADE};
    int band = 0;
    for (double y : {0.25, 0.75}) {
        SetRgb(cr, colors[band++]);
        // The line runs a quarter tile past each side, so the corners at 0 and s are real joins
        // cut by the edge, not line ends. Both lie at y - 0.12, so neighbouring tiles meet. Every
        // row takes the next colour, so a third row would need a third one.
        Polyline(cr, {{-s * 0.25, s * (y + 0.12)},
                      {0, s * (y - 0.12)},
                      {s * 0.25, s * (y + 0.12)},
                      {s * 0.5, s * (y - 0.12)},
                      {s * 0.75, s * (y + 0.12)},
                      {s, s * (y - 0.12)},
                      {s * 1.25, s * (y + 0.12)}});
        cairo_stroke(cr);
    }
}

void BubblesPattern(cairo_t* cr, double s) {
    SetRgb(cr, 0x2A8FD6);
    RoundLines(cr, s * 0.05);
    // Each ring is stroked on its own, and even with half the line width added, 0.16 + 0.025
    // around 0.3, it stays inside the tile.
    Circle(cr, s * 0.3, s * 0.3, s * 0.16);
    cairo_stroke(cr);
    Circle(cr, s * 0.74, s * 0.7, s * 0.12);
    cairo_stroke(cr);
    SetRgb(cr, 0x4FC3F7);
    Circle(cr, s * 0.78, s * 0.24, s * 0.06);
    Circle(cr, s * 0.24, s * 0.78, s * 0.05);
    cairo_fill(cr);
}

// Stamps: small coloured pictures with a dark outline, so they read on any colour.

void Outlined(cairo_t* cr, double s, unsigned fill) {
    SetRgb(cr, fill);
    cairo_fill_preserve(cr);
    SetRgb(cr, 0x3A2E4D);
    RoundLines(cr, s * 0.035);
    cairo_stroke(cr);
}

void StarStamp(cairo_t* cr, double s) {
    Star(cr, s / 2, s * 0.53, s * 0.44, s * 0.2, 5, -90);
    Outlined(cr, s, 0xFFD54F);
}

void HeartStamp(cairo_t* cr, double s) {
    Heart(cr, s / 2, s * 0.52, s * 0.8);
    Outlined(cr, s, 0xFF5C8A);
}

void FlowerStamp(cairo_t* cr, double s) {
    Scallop(cr, s / 2, s / 2, s * 0.4, s * 0.4, 6);
    Outlined(cr, s, 0xB388FF);
    // The middle comes after the petals so that its own outline lies on top of them.
    Circle(cr, s / 2, s / 2, s * 0.16);
    Outlined(cr, s, 0xFFD54F);
}

void SunStamp(cairo_t* cr, double s) {
    // The rays' inner radius, 0.32, exceeds the disc's 0.26, which leaves an orange ring between
    // the disc and the gaps of the rays.
    Star(cr, s / 2, s / 2, s * 0.46, s * 0.32, 12, 0);
    Outlined(cr, s, 0xFFA94D);
    Circle(cr, s / 2, s / 2, s * 0.26);
    Outlined(cr, s, 0xFFE066);
}

void SmileStamp(cairo_t* cr, double s) {
    Circle(cr, s / 2, s / 2, s * 0.42);
    Outlined(cr, s, 0xFFE066);
    SetRgb(cr, 0x3A2E4D);
    Circle(cr, s * 0.37, s * 0.42, s * 0.05);
    Circle(cr, s * 0.63, s * 0.42, s * 0.05);
    cairo_fill(cr);
    RoundLines(cr, s * 0.05);
    // With y pointing down, 20 to 160 degrees passes through the bottom of the circle, so the
    // mouth curves up at its ends.
    Arc(cr, s / 2, s * 0.52, s * 0.2, 20, 160);
    cairo_stroke(cr);
}

void RainbowStamp(cairo_t* cr, double s) {
    const unsigned bands[] = {0xFF5252, 0xFFA94D, 0xFFE066, 0x6CCB5F, 0x4FC3F7};
    RoundLines(cr, s * 0.07);
    // Flat ends, set after RoundLines, let all five bands stop level at the foot of the arch.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (int i = 0; i < 5; ++i) {
        SetRgb(cr, bands[i]);
        // The radii fall from 0.42 to 0.14 in steps of 0.07, exactly the line width, so
        // neighbouring bands touch without a gap or an overlap.
        Arc(cr, s / 2, s * 0.72, s * (0.42 - i * 0.07), 180, 360);
        cairo_stroke(cr);
    }
}

// The finish screen's decorations: balloons with a shine, a knot and a curly string, and the
// outline of a star not earned yet.

void Balloon(cairo_t* cr, double s, unsigned color) {
    cairo_save(cr);
    cairo_translate(cr, s * 0.5, s * 0.36);
    // Turns a unit circle into an oval 0.52 wide and 0.62 high. The scale is undone before the
    // outline is drawn, or the line would be stretched with it; the path survives cairo_restore,
    // as it is not part of the saved state.
    cairo_scale(cr, s * 0.26, s * 0.31);
    cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979);
    cairo_restore(cr);
    Outlined(cr, s, color);
    // The knot under the balloon.
    cairo_move_to(cr, s * 0.5, s * 0.66);
    cairo_line_to(cr, s * 0.45, s * 0.72);
    cairo_line_to(cr, s * 0.55, s * 0.72);
    cairo_close_path(cr);
    Outlined(cr, s, color);
    // The string, a lazy curl down to the bottom.
    SetRgb(cr, 0x3A2E4D);
    RoundLines(cr, s * 0.02);
    cairo_move_to(cr, s * 0.5, s * 0.72);
    // The control points lie on either side of the middle, 0.38 and 0.62, which bends the string
    // first left and then right.
    cairo_curve_to(cr, s * 0.38, s * 0.8, s * 0.62, s * 0.88, s * 0.5, s * 0.98);
    cairo_stroke(cr);
    // A soft shine at the upper left.
    cairo_save(cr);
    cairo_translate(cr, s * 0.4, s * 0.24);
    cairo_rotate(cr, -0.5);
    cairo_scale(cr, s * 0.05, s * 0.09);
    cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979);
    cairo_restore(cr);
    // At 70 percent white, some of the balloon's colour still shows through the shine.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_fill(cr);
}

// Draw passes no colour, so each balloon needs a function of its own that fixes it.
void CoralBalloon(cairo_t* cr, double s) { Balloon(cr, s, 0xFF7A6B); }
void SkyBalloon(cairo_t* cr, double s) { Balloon(cr, s, 0x4FC3F7); }
void GrassBalloon(cairo_t* cr, double s) { Balloon(cr, s, 0x6CCB5F); }
void GrapeBalloon(cairo_t* cr, double s) { Balloon(cr, s, 0x9B6BDF); }
void SunBalloon(cairo_t* cr, double s) { Balloon(cr, s, 0xFFD54F); }
void OrangeBalloon(cairo_t* cr, double s) { Balloon(cr, s, 0xFFA94D); }

// White, so the screen tints it; the same star as the stamp, a little inside the picture so the
// thick rim is never cut at a tip.
void StarOutline(cairo_t* cr, double s) {
    Star(cr, s / 2, s * 0.53, s * 0.4, s * 0.18, 5, -90);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    // The faint inside is painted first and its path kept; the solid rim then covers the edge of
    // the fill.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    RoundLines(cr, s * 0.05);
    cairo_stroke(cr);
}

// Draws and saves one set, stopping at the first failure with a message that names the path;
// pictures already written stay in the folder. None means that the whole set was written.
std::optional<std::string> WriteSet(const fs::path& folder, int size, const std::vector<Picture>& pictures) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return "cannot create " + folder.string();
    for (const Picture& picture : pictures) {
        // A new image surface starts out fully transparent, which the glyphs, patterns and stamps
        // rely on for their clear ground. The smart pointer also frees it when a failed write
        // returns early.
        std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size), cairo_surface_destroy);
        // A context for each picture keeps leftover settings, such as HomeGlyph's CLEAR operator,
        // from reaching the next one.
        cairo_t* cr = cairo_create(surface.get());
        picture.draw(cr, size);
        cairo_destroy(cr);
        // Finishes pending drawing before WritePng gets the surface.
        cairo_surface_flush(surface.get());
        const fs::path path = folder / (std::string(picture.name) + ".png");
        if (!WritePng(surface.get(), path)) return "cannot write " + path.string();
    }
    return std::nullopt;
}

}  // namespace

// Writes the sets one after another and returns the first failure, so later sets are then not
// attempted. Names need to be unique within a set only: "Rainbow" is both a texture and a stamp,
// kept apart as textures/Rainbow.png and stamps/Rainbow.png.
std::optional<std::string> WriteToolArt(const fs::path& folder) {
    const std::vector<Picture> glyphs = {
        {"tool-brush", BrushGlyph},     {"tool-crayon", CrayonGlyph}, {"tool-bucket", BucketGlyph},
        {"tool-eraser", EraserGlyph},   {"tool-texture", TextureGlyph}, {"tool-pattern", PatternGlyph},
        {"tool-stamp", StampGlyph},     {"tool-neon", NeonGlyph},     {"undo", UndoGlyph},
        {"redo", RedoGlyph},            {"home", HomeGlyph},          {"clear", ClearGlyph},
        {"zoom", ZoomGlyph},            {"pan", PanGlyph},            {"size", SizeGlyph},
        {"save", SaveGlyph},            {"done", DoneGlyph},
    };
    const std::vector<Picture> textures = {
        {"Rainbow", RainbowTexture}, {"Dots", DotsTexture}, {"Stars", StarsTexture}, {"Waves", WavesTexture}};
    const std::vector<Picture> patterns = {
        {"Hearts", HeartsPattern}, {"Checks", ChecksPattern}, {"Zigzag", ZigzagPattern}, {"Bubbles", BubblesPattern}};
    const std::vector<Picture> stamps = {{"Star", StarStamp},   {"Heart", HeartStamp}, {"Flower", FlowerStamp},
                                         {"Sun", SunStamp},     {"Smile", SmileStamp}, {"Rainbow", RainbowStamp}};
    if (auto failure = WriteSet(folder / "glyphs", 128, glyphs)) return failure;
    if (auto failure = WriteSet(folder / "textures", 128, textures)) return failure;
    if (auto failure = WriteSet(folder / "patterns", 128, patterns)) return failure;
    const std::vector<Picture> decor = {{"BalloonCoral", CoralBalloon}, {"BalloonSky", SkyBalloon},
                                        {"BalloonGrass", GrassBalloon}, {"BalloonGrape", GrapeBalloon},
                                        {"BalloonSun", SunBalloon},     {"BalloonOrange", OrangeBalloon},
                                        {"StarOutline", StarOutline}};
    if (auto failure = WriteSet(folder / "decor", 256, decor)) return failure;
    return WriteSet(folder / "stamps", 256, stamps);
}

}  // namespace wobblo::content
