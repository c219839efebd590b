/*
 * Draws six animal colouring pages as line art, each by one function that sends cairo paths to a
 * LineArt. Figures are built from back to front, so tails, legs and ears come before the body or
 * head they join, and the order of calls is part of the picture. Mirrored parts come from loops
 * over a side of -1 and 1 around the vertical middle. Where a pattern fills a part, one path
 * serves both as the outline and as the boundary of the pattern.
 */
#include "tools/content/PageArt.hpp"

#include <cmath>
#include <vector>

namespace wobblo::content {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The side is -1 or 1 and mirrors the strokes. For the cat's right cheek, x = 662 and y = 360 give
// lines to (757, 338) and (762, 382), so the pair spreads outwards.
void Whiskers(LineArt& art, double x, double y, double side) {
    art.Stroke([=](cairo_t* cr) {
        Polyline(cr, {{x, y}, {x + side * 95, y - 22}});
        Polyline(cr, {{x, y + 16}, {x + side * 100, y + 22}});
    }, 7);
}

}  // namespace

void DrawCat(LineArt& art) {
    // A yarn ball to play with, and a cushion to sit on.
    art.Shape([](cairo_t* cr) { Ellipse(cr, 512, 712, 330, 46); });
    auto yarn = [](cairo_t* cr) { Circle(cr, 205, 630, 78); };
    art.Shape(yarn);
    // The threads begin at x = 120 to 125 and end at 290, beyond the ball's edges at 127 and 283,
    // so they meet the rim instead of stopping short.
    art.Inside(yarn, [](cairo_t* cr) {
        Curve(cr, {{120, 600}, {200, 560}, {290, 590}});
        Curve(cr, {{125, 660}, {210, 610}, {290, 650}});
        Curve(cr, {{170, 560}, {230, 640}, {220, 720}});
    }, 9);
    art.Stroke([](cairo_t* cr) { Curve(cr, {{270, 680}, {330, 730}, {380, 700}}); }, 8);

    // The tail's first and last points lie within the body ellipse drawn next, so its joint ends
    // up behind the body.
    art.Shape([](cairo_t* cr) {
        Blob(cr, {{600, 650}, {740, 640}, {830, 560}, {850, 440}, {815, 395}, {780, 430}, {790, 535}, {730, 590}, {610, 595}});
    });
    art.Shape([](cairo_t* cr) { Ellipse(cr, 512, 560, 160, 150); });
    art.Shape([](cairo_t* cr) { Ellipse(cr, 512, 600, 85, 95); });
    for (double x : {445.0, 579.0}) {
        art.Shape([=](cairo_t* cr) { Ellipse(cr, x, 695, 52, 30); });
        art.Stroke([=](cairo_t* cr) {
            Polyline(cr, {{x - 14, 680}, {x - 14, 700}});
            Polyline(cr, {{x + 14, 680}, {x + 14, 700}});
        }, 7);
    }

    // With centres at 392 and 632, each corner has a mirrored partner: the tips land at x = 380
    // and 644, which add up to 1024, twice the middle of 512.
    for (double side : {-1.0, 1.0}) {
        double x = 512 + side * 120;
        art.Shape([=](cairo_t* cr) { Polygon(cr, {{x - side * 45, 270}, {x + side * 12, 125}, {x + side * 70, 250}}); });
        art.Shape([=](cairo_t* cr) { Polygon(cr, {{x - side * 18, 245}, {x + side * 12, 170}, {x + side * 44, 240}}); });
    }
    art.Shape([](cairo_t* cr) { Ellipse(cr, 512, 330, 178, 140); });
    Eye(art, 445, 315, 36);
    Eye(art, 579, 315, 36);
    art.Shape([](cairo_t* cr) { Polygon(cr, {{490, 368}, {534, 368}, {512, 392}}); });
    // The centres are 34 apart, twice the radius of 17, so the two arcs meet at x = 512, just
    // under the tip of the nose at y = 392.
    art.Stroke([](cairo_t* cr) {
        Arc(cr, 495, 394, 17, 0, 180);
        Arc(cr, 529, 394, 17, 0, 180);
    }, 8);
    for (double side : {-1.0, 1.0}) {
        art.Shape([=](cairo_t* cr) { Ellipse(cr, 512 + side * 115, 385, 26, 16); });
        Whiskers(art, 512 + side * 150, 360, side);
    }

    LittleHeart(art, 170, 170, 90);
    LittleHeart(art, 860, 190, 70);
    Sparkle(art, 880, 600, 40);
    Sparkle(art, 110, 400, 32);
}

void DrawOwl(LineArt& art) {
    art.Shape([](cairo_t* cr) { Circle(cr, 860, 140, 80); });
    art.Shape([](cairo_t* cr) { Circle(cr, 830, 120, 16); });
    art.Shape([](cairo_t* cr) { Circle(cr, 885, 175, 11); });
    Sparkle(art, 140, 130, 40);
    Sparkle(art, 250, 230, 24);
    Sparkle(art, 720, 80, 26);

    // The branch reaches in from the left edge.
    auto branch = [](cairo_t* cr) {
        // Starting at x = -30 puts the branch's closing edge off the sheet, so no line shows at
        // the left border.
        cairo_move_to(cr, -30, 610);
        cairo_curve_to(cr, 300, 590, 700, 600, 900, 620);
        cairo_curve_to(cr, 930, 625, 930, 660, 900, 662);
        cairo_curve_to(cr, 700, 650, 300, 655, -30, 670);
        cairo_close_path(cr);
    };
    art.Shape(branch);
    art.Shape([](cairo_t* cr) { Blob(cr, {{820, 620}, {870, 560}, {940, 540}, {905, 600}}); });
    art.Shape([](cairo_t* cr) { Blob(cr, {{150, 640}, {110, 700}, {120, 750}, {170, 690}}); });

    for (double side : {-1.0, 1.0}) {
        art.Shape([=](cairo_t* cr) {
            Polygon(cr, {{512 + side * 90, 215}, {512 + side * 175, 95}, {512 + side * 175, 250}});
        });
    }
    auto body = [](cairo_t* cr) { Ellipse(cr, 512, 420, 195, 225); };
    art.Shape(body);
    for (double side : {-1.0, 1.0}) {
        // The angle changes sign with the side, which tilts the two wings as mirror images.
        art.Shape([=](cairo_t* cr) { Ellipse(cr, 512 + side * 168, 470, 58, 130, side * -12); });
    }
    auto belly = [](cairo_t* cr) { Ellipse(cr, 512, 510, 118, 125); };
    art.Shape(belly);
    art.Inside(belly, [](cairo_t* cr) {
        for (double y : {470.0, 530.0, 590.0}) {
            cairo_move_to(cr, 380, y);
            // Rows of feathers: six half circles, 45 wide, run from x = 380 to 650, past the
            // belly's edges at 394 and 630. Going from pi down to 0 passes pi/2, which points down
            // in cairo, so they hang. Each arc ends where the next begins, so no joining line
            // appears.
            for (double x = 380; x < 650; x += 45) cairo_arc_negative(cr, x + 22.5, y, 22.5, kPi, 0);
        }
    }, 8);

    for (double side : {-1.0, 1.0}) {
        double x = 512 + side * 72;
        // The discs, 74 in radius, stand 144 apart and so overlap by 4 units in the middle; the
        // right one is drawn later.
        art.Shape([=](cairo_t* cr) { Circle(cr, x, 330, 74); });
        art.Shape([=](cairo_t* cr) { Circle(cr, x, 330, 44); });
        art.Fill([=](cairo_t* cr) { Circle(cr, x, 338, 24); });
        // The glint is shifted by -8 for both eyes, not mirrored, so the light seems to come from
        // one direction. It has to follow the pupil it is cut from.
        art.Erase([=](cairo_t* cr) { Circle(cr, x - 8, 328, 8); });
    }
    art.Shape([](cairo_t* cr) { Polygon(cr, {{488, 390}, {536, 390}, {512, 432}}); });
    for (double x : {450.0, 574.0}) {
        // The toes come after the branch and span y = 601 to 649, so they lie over it as if
        // gripping.
        for (double dx : {-22.0, 0.0, 22.0}) art.Shape([=](cairo_t* cr) { Ellipse(cr, x + dx, 625, 14, 24); });
    }
}

void DrawTurtle(LineArt& art) {
    Cloud(art, 190, 130, 230, 120);
    Cloud(art, 800, 100, 180, 90);
    Hills(art, 640, 30);
    Daisy(art, 120, 700, 34);
    Daisy(art, 930, 690, 30);

    // The legs reach up to y = 513, behind the shell rim that is drawn last and covers y = 505 to
    // 560.
    for (double x : {330.0, 460.0, 610.0, 720.0}) art.Shape([=](cairo_t* cr) { Ellipse(cr, x, 575, 46, 62); });
    art.Shape([](cairo_t* cr) { Polygon(cr, {{250, 500}, {180, 540}, {255, 545}}); });
    art.Shape([](cairo_t* cr) { Ellipse(cr, 775, 470, 75, 45, -20); });
    art.Shape([](cairo_t* cr) { Circle(cr, 840, 410, 82); });
    Eye(art, 860, 390, 28);
    art.Stroke([](cairo_t* cr) { Arc(cr, 850, 430, 32, 30, 120); }, 8);
    art.Shape([](cairo_t* cr) { Ellipse(cr, 900, 440, 16, 11); });

    auto shell = [](cairo_t* cr) {
        // Scaling a unit arc gives half an ellipse, 265 wide to each side and 235 high. The path
        // survives cairo_restore, while the scaling does not, so a later stroke keeps an even line
        // width. From pi to 2 pi the arc passes over the top, and closing it adds the flat base.
        cairo_save(cr);
        cairo_translate(cr, 510, 530);
        cairo_scale(cr, 265, 235);
        cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
        cairo_restore(cr);
        cairo_close_path(cr);
    };
    art.Shape(shell);
    art.Inside(shell, [](cairo_t* cr) {
        std::vector<Point> corners;
        for (int i = 0; i < 6; ++i) {
            // Six corners, 60 degrees apart and starting at 30, form a hexagon with radii 85 and
            // 75 around (510, 400).
            double a = kPi / 6 + i * kPi / 3;
            corners.emplace_back(510 + 85 * std::cos(a), 400 + 75 * std::sin(a));
        }
        // Drops the current point, so the first cairo_line_to acts as a move and no stray line
        // leads into the hexagon.
        cairo_new_sub_path(cr);
        for (auto [x, y] : corners) cairo_line_to(cr, x, y);
        cairo_close_path(cr);
        for (auto [x, y] : corners) {
            cairo_move_to(cr, x, y);
            // Four times the distance from the centre carries each seam past the shell: the top
            // corner at y = 325 leads to y = 100, while the shell ends at 295.
            cairo_line_to(cr, 510 + (x - 510) * 4, 400 + (y - 400) * 4);
        }
    });
    // The rim runs from x = 225 to 795, 20 units wider than the shell on each side, and hides its
    // flat base at y = 530.
    art.Shape([](cairo_t* cr) { RoundRect(cr, 225, 505, 570, 55, 27); });
}

void DrawFish(LineArt& art) {
    art.Shape([](cairo_t* cr) {
        // The seabed runs from -30 to 1054, which is 30 past each side of a sheet 1024 wide, so
        // its side edges stay out of view.
        cairo_move_to(cr, -30, 690);
        cairo_curve_to(cr, 250, 650, 500, 720, 750, 680);
        cairo_curve_to(cr, 880, 660, 960, 680, 1054, 670);
        cairo_line_to(cr, 1054, 800);
        cairo_line_to(cr, -30, 800);
        cairo_close_path(cr);
    });
    art.Shape([](cairo_t* cr) { Blob(cr, {{110, 690}, {80, 560}, {130, 460}, {120, 580}, {150, 690}}); });
    art.Shape([](cairo_t* cr) { Blob(cr, {{900, 680}, {880, 540}, {940, 430}, {925, 560}, {945, 680}}); });
    art.Shape([](cairo_t* cr) { Ellipse(cr, 780, 700, 60, 26); });
    art.Shape([](cairo_t* cr) { Star(cr, 300, 700, 46, 22, 5, 10); });

    // The tail and the two fins start within the body ellipse, so they must precede it for their
    // joints to be hidden.
    art.Shape([](cairo_t* cr) { Blob(cr, {{640, 380}, {850, 230}, {815, 385}, {850, 540}}); });
    art.Shape([](cairo_t* cr) { Blob(cr, {{380, 250}, {470, 160}, {600, 200}, {620, 270}}); });
    art.Shape([](cairo_t* cr) { Blob(cr, {{420, 520}, {480, 600}, {560, 560}, {560, 500}}); });
    auto body = [](cairo_t* cr) { Ellipse(cr, 470, 384, 240, 165); };
    art.Shape(body);
    art.Inside(body, [](cairo_t* cr) {
        // The stripes run from y = 200 to 570, beyond the body's span of 219 to 549, so they cross
        // it from edge to edge.
        Curve(cr, {{470, 200}, {440, 384}, {470, 570}});
        Curve(cr, {{580, 200}, {555, 384}, {580, 570}});
    }, 11);
    Eye(art, 345, 350, 40);
    art.Stroke([](cairo_t* cr) { Arc(cr, 290, 430, 28, 20, 130); }, 9);
    art.Shape([](cairo_t* cr) { Ellipse(cr, 505, 440, 55, 28, -25); });

    art.Shape([](cairo_t* cr) { Circle(cr, 160, 260, 32); });
    art.Shape([](cairo_t* cr) { Circle(cr, 120, 170, 22); });
    art.Shape([](cairo_t* cr) { Circle(cr, 180, 100, 15); });
    art.Shape([](cairo_t* cr) { Circle(cr, 930, 140, 26); });
}

void DrawWhale(LineArt& art) {
    Cloud(art, 840, 120, 220, 110);
    art.Shape([](cairo_t* cr) { Circle(cr, 140, 120, 70); });
    // The spout: a splash on a little column of water, with drops flying off.
    art.Shape([](cairo_t* cr) { Scallop(cr, 470, 135, 85, 42, 9, 20); });
    for (auto [x, y] : {std::pair{360.0, 150.0}, {580, 150}, {400, 70}, {545, 70}}) {
        art.Shape([=](cairo_t* cr) { Circle(cr, x, y, 16); });
    }
    // The water column comes before the body, so its foot can lie behind the whale's back.
    art.Shape([](cairo_t* cr) { RoundRect(cr, 455, 168, 30, 80, 14); });

    art.Shape([](cairo_t* cr) { Blob(cr, {{760, 420}, {850, 330}, {960, 270}, {930, 360}, {985, 440}, {880, 420}, {800, 470}}); });
    auto body = [](cairo_t* cr) {
        Blob(cr, {{170, 430}, {260, 290}, {480, 235}, {690, 290}, {800, 410}, {720, 540}, {450, 590}, {230, 540}});
    };
    art.Shape(body);
    art.Inside(body, [](cairo_t* cr) {
        // The belly line is longer than the body at both ends, and the grooves below it start at y
        // = 460 and lean 20 units to the left on their way down.
        Curve(cr, {{150, 450}, {300, 480}, {500, 500}, {720, 470}, {820, 430}});
        for (double x : {300.0, 400.0, 500.0, 600.0, 700.0}) Curve(cr, {{x, 460}, {x - 10, 540}, {x - 20, 620}});
    }, 9);
    art.Shape([](cairo_t* cr) { Blob(cr, {{450, 480}, {520, 560}, {600, 560}, {560, 490}}); });
    Eye(art, 320, 390, 26);
    art.Stroke([](cairo_t* cr) { Curve(cr, {{190, 455}, {240, 470}, {285, 462}}); }, 9);

    // Waves along the bottom edge.
    art.Shape([](cairo_t* cr) {
        cairo_move_to(cr, -30, 640);
        // Eleven half circles of radius 54 dip to y = 694 and meet in crests at 640. The last
        // starts at 1050 and ends at 1158, so the wave covers the right border before the path
        // turns down.
        for (double x = -30; x < 1054; x += 108) cairo_arc_negative(cr, x + 54, 640, 54, kPi, 0);
        cairo_line_to(cr, 1054, 800);
        cairo_line_to(cr, -30, 800);
        cairo_close_path(cr);
    });
    art.Stroke([](cairo_t* cr) { Curve(cr, {{-30, 715}, {180, 700}, {380, 725}, {580, 700}, {780, 725}, {1054, 705}}); }, 10);
}

void DrawLionMask(LineArt& art) {
    double w = art.Width();
    Sparkle(art, 120, 110, 40);
    Sparkle(art, 900, 120, 44);
    Sparkle(art, 130, 460, 30);
    Sparkle(art, 890, 470, 34);
    LittleHeart(art, 150, 290, 64);
    LittleHeart(art, 874, 290, 64);

    // Two layers of mane around the face.
    art.Shape([=](cairo_t* cr) { Scallop(cr, w / 2, 290, 240, 212, 14, -90); });
    // The inner mane is turned by 180 / 14, about 12.9 degrees, which is half the spacing of 14
    // lobes, so its lobes fall between those of the outer one.
    art.Shape([=](cairo_t* cr) { Scallop(cr, w / 2, 295, 192, 170, 14, -90 + 180.0 / 14); });
    for (double side : {-1.0, 1.0}) {
        art.Shape([=](cairo_t* cr) { Circle(cr, w / 2 + side * 150, 105, 44); });
        art.Shape([=](cairo_t* cr) { Circle(cr, w / 2 + side * 150, 105, 22); });
    }
    // The face stays open: the camera picture shows through it.
    art.Shape([=](cairo_t* cr) { Ellipse(cr, w / 2, 300, 138, 145); });
    for (double side : {-1.0, 1.0}) {
        double x = w / 2 + side * 115;
        art.Shape([=](cairo_t* cr) { Ellipse(cr, x, 500, 62, 38); });
        art.Stroke([=](cairo_t* cr) {
            Polyline(cr, {{x - 18, 476}, {x - 18, 496}});
            Polyline(cr, {{x + 18, 476}, {x + 18, 496}});
        }, 8);
    }
}

}  // namespace wobblo::content
