/*
 * Draws small ornaments at a given place and size: faces, clouds, stars, hearts, flowers and
 * hills. The functions hand path lambdas to LineArt, whose Shape clears what lies under a closed
 * path and then outlines it, while Fill adds solid black and Erase cuts back to transparent. Calls
 * therefore run from back to front, and changing their order changes the picture.
 */
#include "tools/content/PageArt.hpp"

#include <cmath>

namespace wobblo::content {

void Eye(LineArt& art, double x, double y, double r) {
    art.Shape([=](cairo_t* cr) { Circle(cr, x, y, r); });
    art.Fill([=](cairo_t* cr) { Circle(cr, x, y + r * 0.18, r * 0.58); });
    // The highlight has to follow the pupil, because it is a hole cut into that black.
    art.Erase([=](cairo_t* cr) { Circle(cr, x - r * 0.16, y + r * 0.04, r * 0.17); });
}

void SleepyFace(LineArt& art, double x, double y, double s) {
    art.Stroke([=](cairo_t* cr) {
        // With y pointing down, 200 to 340 degrees passes through 270, the top, so the closed eyes
        // arch upward, while 20 to 160 passes through the bottom and smiles.
        Arc(cr, x - 38 * s, y - 8 * s, 16 * s, 200, 340);
        Arc(cr, x + 38 * s, y - 8 * s, 16 * s, 200, 340);
        Arc(cr, x, y + 14 * s, 26 * s, 20, 160);
    }, 9);
}

void DotFace(LineArt& art, double x, double y, double s) {
    for (double side : {-1.0, 1.0}) {
        double ex = x + side * 40 * s, ey = y - 10 * s;
        art.Fill([=](cairo_t* cr) { Ellipse(cr, ex, ey, 13 * s, 17 * s); });
        art.Erase([=](cairo_t* cr) { Circle(cr, ex - 4 * s, ey - 6 * s, 5 * s); });
        art.Shape([=](cairo_t* cr) { Ellipse(cr, x + side * 68 * s, y + 20 * s, 17 * s, 11 * s); });
    }
    art.Stroke([=](cairo_t* cr) { Arc(cr, x, y + 8 * s, 20 * s, 25, 155); }, 9);
}

void Cloud(LineArt& art, double x, double y, double w, double h) {
    art.Shape([=](cairo_t* cr) { Scallop(cr, x, y, w / 2, h / 2, 9, 10); });
}

void Sparkle(LineArt& art, double x, double y, double r) {
    art.Shape([=](cairo_t* cr) { Star(cr, x, y, r, r * 0.42, 4); });
}

void LittleHeart(LineArt& art, double x, double y, double size) {
    art.Shape([=](cairo_t* cr) { Heart(cr, x, y, size); });
}

void Daisy(LineArt& art, double x, double y, double r) {
    art.Shape([=](cairo_t* cr) { Scallop(cr, x, y, r, r, 6, -90); });
    art.Shape([=](cairo_t* cr) { Circle(cr, x, y, r * 0.42); });
}

void Hills(LineArt& art, double y, double swing) {
    double w = art.Width(), h = art.Height();
    art.Shape([=](cairo_t* cr) {
        // The outline runs 30 units past the left, right and bottom edges, which keeps those sides
        // of the stroke off the page as long as half the line width is less than that.
        cairo_move_to(cr, -30, y + swing * 0.4);
        cairo_curve_to(cr, w * 0.2, y - swing, w * 0.4, y + swing, w * 0.6, y);
        cairo_curve_to(cr, w * 0.75, y - swing * 0.8, w * 0.9, y - swing * 0.2, w + 30, y + swing * 0.3);
        cairo_line_to(cr, w + 30, h + 30);
        cairo_line_to(cr, -30, h + 30);
        cairo_close_path(cr);
    });
}

}  // namespace wobblo::content
