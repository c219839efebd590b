/*
 * Draws a car, a rocket, a sailboat, a house, an ice cream and a cupcake as line art. The Draw
 * functions hand a LineArt small lambdas that lay down cairo paths, in fixed coordinates for the
 * 1024 by 768 page these drawings have in the page table, with y growing downward. Calls run
 * roughly from background to foreground, so their order is part of the picture. Joining parts
 * overlap and dividing lines overrun their outline, because a gap would let two areas run together
 * and lower the count that MinAreas expects.
 */
#include "tools/content/PageArt.hpp"

#include <cmath>
#include <tuple>
#include <utility>

namespace wobblo::content {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Places ten rays 36 degrees apart, from 18 to 48 units outside the disc. With the car's r of 62
// they run from 80 to 110 units from the centre, so the ray pointing right ends at x 990, still on
// the page.
void Sun(LineArt& art, double x, double y, double r) {
    art.Stroke([=](cairo_t* cr) {
        for (int i = 0; i < 10; ++i) {
            double a = 2 * kPi * i / 10;
            cairo_move_to(cr, x + (r + 18) * std::cos(a), y + (r + 18) * std::sin(a));
            cairo_line_to(cr, x + (r + 48) * std::cos(a), y + (r + 48) * std::sin(a));
        }
    });
    art.Shape([=](cairo_t* cr) { Circle(cr, x, y, r); });
}

}  // namespace

void DrawCar(LineArt& art) {
    Sun(art, 880, 130, 62);
    Cloud(art, 210, 130, 240, 120);
    Cloud(art, 560, 90, 170, 80);
    // Runs from x -30 to 1054 and down to y 810, so the ends and the lower edge of the road fall
    // outside the page.
    art.Shape([](cairo_t* cr) { RoundRect(cr, -30, 650, 1084, 160, 1); });
    for (double x : {40.0, 300.0, 560.0, 820.0}) art.Shape([=](cairo_t* cr) { RoundRect(cr, x, 705, 160, 26, 13); });

    art.Shape([](cairo_t* cr) {
        Polygon(cr, {{290, 410}, {380, 265}, {650, 265}, {760, 410}});
    });
    art.Shape([](cairo_t* cr) { Polygon(cr, {{330, 380}, {398, 295}, {500, 295}, {500, 380}}); });
    art.Shape([](cairo_t* cr) { Polygon(cr, {{530, 380}, {530, 295}, {632, 295}, {708, 380}}); });
    auto body = [](cairo_t* cr) { RoundRect(cr, 160, 400, 710, 175, 60); };
    art.Shape(body);
    // The body spans 160 to 870 across and 400 to 575 down. Both dividers start and end at least
    // 10 units beyond that, so they reach the outline on each side.
    art.Inside(body, [](cairo_t* cr) {
        Polyline(cr, {{515, 390}, {515, 590}});
        Polyline(cr, {{150, 480}, {880, 480}});
    }, 10);
    art.Shape([](cairo_t* cr) { RoundRect(cr, 540, 430, 50, 20, 10); });
    art.Shape([](cairo_t* cr) { Ellipse(cr, 850, 445, 22, 30); });
    art.Shape([](cairo_t* cr) { RoundRect(cr, 150, 425, 30, 40, 12); });
    // The wheels sit 195 units either side of the body's middle at x 515. Their lowest point is
    // 585 + 78 = 663, which is 13 below the road's upper edge at 650.
    for (double x : {320.0, 710.0}) {
        art.Shape([=](cairo_t* cr) { Circle(cr, x, 585, 78); });
        art.Shape([=](cairo_t* cr) { Circle(cr, x, 585, 34); });
    }
}

void DrawRocket(LineArt& art) {
    art.Shape([](cairo_t* cr) { Ellipse(cr, 830, 180, 150, 34, -18); });
    art.Shape([](cairo_t* cr) { Circle(cr, 830, 180, 85); });
    art.Inside([](cairo_t* cr) { Circle(cr, 830, 180, 85); }, [](cairo_t* cr) {
        Curve(cr, {{740, 160}, {830, 140}, {920, 150}});
        Curve(cr, {{740, 215}, {830, 200}, {920, 210}});
    }, 9);
    // Draws the lower half of the ring again after the planet, so that it passes in front. Centre,
    // radii and tilt repeat the ellipse above and must change with it.
    art.Stroke([](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, 830, 180);
        cairo_rotate(cr, -18 * kPi / 180);
        cairo_scale(cr, 150, 34);
        cairo_arc(cr, 0, 0, 1, 0.02 * kPi, 0.98 * kPi);
        // Restoring before the path is stroked keeps the curve but drops the 150 by 34 scale,
        // which would otherwise stretch the pen and make the line uneven.
        cairo_restore(cr);
    });
    art.Shape([](cairo_t* cr) { Circle(cr, 170, 620, 60); });
    art.Shape([](cairo_t* cr) { Circle(cr, 150, 600, 14); });
    art.Shape([](cairo_t* cr) { Circle(cr, 190, 640, 10); });
    // The first entry fixes the element type as a tuple of doubles, and the plain braces after it
    // convert to that, so the whole numbers in the later entries become doubles too.
    for (auto [x, y, r] : {std::tuple{150.0, 150.0, 42.0}, {300.0, 330.0, 28.0}, {820.0, 560.0, 40.0},
                           {930, 400, 26}, {700, 700, 30}, {110, 400, 24}}) {
        art.Shape([=](cairo_t* cr) { Star(cr, x, y, r, r * 0.45, 5); });
    }

    // Mirrors one fin about x 512. The inner edges land at 417 and 607, five units inside the
    // body's sides at 412 and 612, and the body is drawn later.
    for (double side : {-1.0, 1.0}) {
        art.Shape([=](cairo_t* cr) {
            Polygon(cr, {{512 + side * 95, 410}, {512 + side * 195, 560}, {512 + side * 185, 615}, {512 + side * 95, 560}});
        });
    }
    art.Shape([](cairo_t* cr) {
        Blob(cr, {{455, 600}, {569, 600}, {565, 680}, {540, 660}, {512, 750}, {484, 660}, {459, 680}});
    });
    art.Shape([](cairo_t* cr) { Blob(cr, {{480, 610}, {544, 610}, {530, 665}, {512, 700}, {494, 665}}); });
    // Spans y 555 to 615, overlapping the flames that start at 600 and the body that ends at 565,
    // so no slit opens between them.
    art.Shape([](cairo_t* cr) { Polygon(cr, {{440, 555}, {584, 555}, {600, 615}, {424, 615}}); });
    auto body = [](cairo_t* cr) {
        cairo_move_to(cr, 412, 565);
        cairo_line_to(cr, 412, 320);
        cairo_curve_to(cr, 412, 220, 470, 130, 512, 80);
        cairo_curve_to(cr, 554, 130, 612, 220, 612, 320);
        cairo_line_to(cr, 612, 565);
        cairo_close_path(cr);
    };
    art.Shape(body);
    art.Inside(body, [](cairo_t* cr) {
        Curve(cr, {{400, 205}, {512, 225}, {624, 205}});
        Polyline(cr, {{400, 450}, {624, 450}});
        Polyline(cr, {{400, 490}, {624, 490}});
    }, 10);
    art.Shape([](cairo_t* cr) { Circle(cr, 512, 325, 62); });
    art.Shape([](cairo_t* cr) { Circle(cr, 512, 325, 42); });
    art.Erase([](cairo_t* cr) { Ellipse(cr, 497, 310, 10, 14, 30); });
}

void DrawSailboat(LineArt& art) {
    art.Shape([](cairo_t* cr) { Circle(cr, 130, 120, 66); });
    Cloud(art, 840, 110, 230, 110);
    art.Stroke([](cairo_t* cr) {
        // Each mark is two arches side by side. The left one ends about 1.3 units before x and the
        // right one starts about 1.3 after it, so they all but touch.
        for (auto [x, y] : {std::pair{300.0, 120.0}, {380, 170}, {700, 230}}) {
            Arc(cr, x - 22, y, 22, 200, 340);
            Arc(cr, x + 22, y, 22, 200, 340);
        }
    }, 8);

    art.Shape([](cairo_t* cr) { RoundRect(cr, 497, 130, 26, 390, 12); });
    art.Shape([](cairo_t* cr) { Polygon(cr, {{523, 140}, {523, 95}, {600, 118}}); });
    art.Shape([](cairo_t* cr) { Polygon(cr, {{540, 170}, {540, 470}, {790, 470}}); });
    // Repeats the sail's corners from the line above; the two have to be changed together.
    art.Inside([](cairo_t* cr) { Polygon(cr, {{540, 170}, {540, 470}, {790, 470}}); }, [](cairo_t* cr) {
        Polyline(cr, {{530, 330}, {800, 330}});
    }, 10);
    art.Shape([](cairo_t* cr) { Polygon(cr, {{480, 200}, {480, 470}, {290, 470}}); });
    auto hull = [](cairo_t* cr) { Polygon(cr, {{220, 485}, {810, 485}, {720, 615}, {320, 615}}); };
    art.Shape(hull);
    art.Inside(hull, [](cairo_t* cr) { Polyline(cr, {{200, 525}, {830, 525}}); }, 10);
    for (double x : {400.0, 515.0, 630.0}) art.Shape([=](cairo_t* cr) { Circle(cr, x, 568, 20); });

    art.Shape([](cairo_t* cr) {
        cairo_move_to(cr, -30, 610);
        // Going from pi down to 0 passes through the lower half of the circle, so the arcs hang to
        // y 670 and the crests are the points between them at 610. Each arc starts where the last
        // one ended. The tenth starts at 1050 and ends at 1170, well off the page.
        for (double x = -30; x < 1054; x += 120) cairo_arc_negative(cr, x + 60, 610, 60, kPi, 0);
        cairo_line_to(cr, 1054, 800);
        cairo_line_to(cr, -30, 800);
        cairo_close_path(cr);
    });
    art.Stroke([](cairo_t* cr) { Curve(cr, {{-30, 700}, {170, 680}, {370, 705}, {570, 680}, {770, 705}, {1054, 685}}); }, 10);
    art.Shape([](cairo_t* cr) { Star(cr, 160, 720, 34, 15, 5); });
    art.Shape([](cairo_t* cr) { Star(cr, 860, 730, 30, 13, 5, 20); });
}

void DrawHouse(LineArt& art) {
    Cloud(art, 180, 120, 220, 110);
    art.Shape([](cairo_t* cr) { Circle(cr, 905, 115, 55); });
    for (auto [x, y, w] : {std::tuple{690.0, 165.0, 60.0}, {718, 118, 72}, {755, 68, 84}}) Cloud(art, x, y, w, w * 0.6);
    Hills(art, 640, 25);
    art.Shape([](cairo_t* cr) { Polygon(cr, {{455, 800}, {470, 660}, {555, 660}, {575, 800}}); });

    // The foot at y 340 lies below the roof's slope, which is at about 283 and 336 under the
    // chimney's two sides, so the roof drawn later meets it along its full width.
    art.Shape([](cairo_t* cr) { RoundRect(cr, 650, 200, 62, 140, 6); });
    art.Shape([](cairo_t* cr) { RoundRect(cr, 305, 355, 414, 310, 8); });
    art.Shape([](cairo_t* cr) { Polygon(cr, {{255, 385}, {512, 165}, {769, 385}}); });
    auto attic = [](cairo_t* cr) { Circle(cr, 512, 300, 38); };
    art.Shape(attic);
    art.Inside(attic, [](cairo_t* cr) {
        Polyline(cr, {{512, 255}, {512, 345}});
        Polyline(cr, {{467, 300}, {557, 300}});
    }, 9);
    art.Shape([](cairo_t* cr) {
        cairo_move_to(cr, 465, 665);
        cairo_line_to(cr, 465, 530);
        // Angles from pi to 2 pi go over the top, from the end of the left side at x 465 to the
        // start of the right side at 559, so the door outline is continuous.
        cairo_arc(cr, 512, 530, 47, kPi, 2 * kPi);
        cairo_line_to(cr, 559, 665);
        cairo_close_path(cr);
    });
    art.Fill([](cairo_t* cr) { Circle(cr, 540, 600, 8); });
    for (double x : {335.0, 600.0}) {
        auto window = [=](cairo_t* cr) { RoundRect(cr, x, 430, 90, 90, 8); };
        art.Shape(window);
        // The bars overrun the 90 by 90 window by 10 units at each end, and their coordinates
        // follow x so both windows share this code.
        art.Inside(window, [=](cairo_t* cr) {
            Polyline(cr, {{x + 45, 420}, {x + 45, 530}});
            Polyline(cr, {{x - 10, 475}, {x + 100, 475}});
        }, 9);
        art.Shape([=](cairo_t* cr) { RoundRect(cr, x - 12, 520, 114, 26, 8); });
    }
    for (double x : {330.0, 390.0, 640.0, 700.0}) Daisy(art, x, 690, 26);
    Daisy(art, 120, 690, 34);
    Daisy(art, 920, 700, 34);
}

void DrawIceCream(LineArt& art) {
    LittleHeart(art, 180, 180, 90);
    LittleHeart(art, 850, 560, 80);
    Sparkle(art, 860, 170, 44);
    Sparkle(art, 170, 560, 36);

    auto cone = [](cairo_t* cr) { Polygon(cr, {{378, 455}, {646, 455}, {512, 748}}); };
    art.Shape(cone);
    art.Inside(cone, [](cairo_t* cr) {
        // Each step adds two diagonals that cross at y 610. The range is just wide enough: at the
        // cone's top, y 455, the line for k = 300 has reached x 649, past the corner at 646.
        for (double k = -300; k <= 300; k += 60) {
            Polyline(cr, {{512 + k - 200, 420}, {512 + k + 200, 800}});
            Polyline(cr, {{512 + k + 200, 420}, {512 + k - 200, 800}});
        }
    }, 9);
    art.Shape([](cairo_t* cr) { Circle(cr, 512, 400, 140); });
    art.Shape([](cairo_t* cr) { Scallop(cr, 512, 475, 158, 32, 12); });
    art.Shape([](cairo_t* cr) { Circle(cr, 512, 215, 112); });
    art.Shape([](cairo_t* cr) { Scallop(cr, 512, 285, 124, 26, 10); });
    art.Stroke([](cairo_t* cr) {
        // The third value is an angle in radians. Going 12 units both ways from the centre makes
        // each sprinkle 24 long whatever its tilt.
        for (auto [x, y, a] : {std::tuple{455.0, 170.0, 0.5}, {525, 145, -0.6}, {580, 200, 0.2}, {445, 235, -0.3}, {560, 250, 0.9}, {505, 205, 1.4}}) {
            cairo_move_to(cr, x - 12 * std::cos(a), y - 12 * std::sin(a));
            cairo_line_to(cr, x + 12 * std::cos(a), y + 12 * std::sin(a));
        }
    }, 9);
    // The stem starts at y 80, inside the cherry that spans 66 to 134 and is drawn next, so the
    // two join.
    art.Stroke([](cairo_t* cr) { Curve(cr, {{512, 80}, {530, 45}, {565, 28}}); }, 9);
    art.Shape([](cairo_t* cr) { Circle(cr, 512, 100, 34); });
    art.Erase([](cairo_t* cr) { Ellipse(cr, 500, 90, 7, 10, 30); });
    DotFace(art, 512, 395, 1.1);
}

void DrawCupcake(LineArt& art) {
    LittleHeart(art, 170, 170, 80);
    LittleHeart(art, 860, 200, 90);
    Sparkle(art, 150, 560, 40);
    Sparkle(art, 880, 590, 36);
    Sparkle(art, 260, 330, 24);
    Sparkle(art, 780, 380, 26);

    auto wrapper = [](cairo_t* cr) { Polygon(cr, {{340, 470}, {684, 470}, {636, 715}, {388, 715}}); };
    art.Shape(wrapper);
    // The factor f is the same fraction of the width at the top, 344, and at the bottom, 248, so
    // the pleats lean with the sides. For 0.26 and 0.74 the panel between them narrows from about
    // 165 to 119.
    art.Inside(wrapper, [](cairo_t* cr) {
        // The middle panel stays wide enough for the face.
        for (double f : {0.12, 0.26, 0.74, 0.88}) Polyline(cr, {{340 + f * 344, 460}, {388 + f * 248, 725}});
    }, 9);
    // The three tiers go from the widest and lowest to the narrowest and highest, and each later
    // one overlaps the one beneath it.
    art.Shape([](cairo_t* cr) { Scallop(cr, 512, 450, 200, 62, 14); });
    art.Shape([](cairo_t* cr) { Scallop(cr, 512, 370, 150, 55, 11, 8); });
    art.Shape([](cairo_t* cr) { Scallop(cr, 512, 300, 95, 45, 8, 15); });
    art.Stroke([](cairo_t* cr) { Curve(cr, {{512, 215}, {530, 170}, {570, 150}}); }, 9);
    art.Shape([](cairo_t* cr) { Circle(cr, 512, 225, 36); });
    art.Erase([](cairo_t* cr) { Ellipse(cr, 500, 214, 7, 10, 30); });
    DotFace(art, 512, 600, 0.8);
}

}  // namespace wobblo::content
