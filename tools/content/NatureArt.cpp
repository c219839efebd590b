/*
 * Draws five outdoor colouring pages, each as one run of calls on the LineArt sheet it is given,
 * which is the only state the calls share. Since a later Shape hides what it covers, the order of
 * the calls is the depth of the picture: sky and ground first, then the main subject, then the
 * small parts on it. Many shapes are placed so that a later one covers their open or untidy ends,
 * so moving a call can bring a hidden edge into view. Coordinates are absolute sheet units with y
 * growing downwards.
 */
#include "tools/content/PageArt.hpp"

#include <cmath>
#include <tuple>
#include <utility>

namespace wobblo::content {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Petals are spread evenly around (x, y), the first one straight up because of the -kPi / 2. Each
// ellipse is turned by its own angle, so rx points outwards: with distance 108 and rx 72 a petal
// reaches from 36 to 180 from the centre. Its inner end needs a disc drawn over it afterwards.
void Petals(LineArt& art, double x, double y, double distance, double rx, double ry, int count) {
    for (int i = 0; i < count; ++i) {
        double a = 2 * kPi * i / count - kPi / 2;
        art.Shape([=](cairo_t* cr) {
            Ellipse(cr, x + distance * std::cos(a), y + distance * std::sin(a), rx, ry, a * 180 / kPi);
        });
    }
}

// A leaf from its stem end to its tip, split down the middle by its vein.
void Leaf(LineArt& art, double x0, double y0, double x1, double y1, double width) {
    // The two ends must differ, as the length is a divisor below.
    double dx = x1 - x0, dy = y1 - y0, length = std::hypot(dx, dy);
    // The vector at right angles to the leaf's axis, scaled to width. A cubic curve with both
    // control points moved out by width reaches three quarters of it halfway along, so a leaf of
    // width 42 is about 63 across.
    double nx = -dy / length * width, ny = dx / length * width;
    auto leaf = [=](cairo_t* cr) {
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, x0 + dx * 0.3 + nx, y0 + dy * 0.3 + ny, x0 + dx * 0.8 + nx, y0 + dy * 0.8 + ny, x1, y1);
        cairo_curve_to(cr, x0 + dx * 0.8 - nx, y0 + dy * 0.8 - ny, x0 + dx * 0.3 - nx, y0 + dy * 0.3 - ny, x0, y0);
        cairo_close_path(cr);
    };
    art.Shape(leaf);
    // The vein runs a tenth of the length past both ends and Inside trims it to the leaf. It
    // therefore meets the outline at stem and tip, leaving no gap that would join the two halves
    // into one area.
    art.Inside(leaf, [=](cairo_t* cr) { Polyline(cr, {{x0 - dx * 0.1, y0 - dy * 0.1}, {x1 + dx * 0.1, y1 + dy * 0.1}}); }, 8);
}

}  // namespace

void DrawFlower(LineArt& art) {
    Cloud(art, 170, 110, 210, 100);
    Cloud(art, 860, 140, 190, 90);
    Hills(art, 690, 20);
    Daisy(art, 140, 720, 30);
    Daisy(art, 890, 725, 30);

    // The stem runs from 330 to 580: the petals cover its top and the pot's rim covers its bottom.
    art.Shape([](cairo_t* cr) { RoundRect(cr, 500, 330, 24, 250, 12); });
    Leaf(art, 505, 500, 360, 420, 42);
    Leaf(art, 519, 450, 660, 380, 40);
    art.Shape([](cairo_t* cr) { Polygon(cr, {{395, 565}, {629, 565}, {600, 745}, {424, 745}}); });
    // The rim follows the pot so that it hides the pot's top edge at 565.
    art.Shape([](cairo_t* cr) { RoundRect(cr, 372, 540, 280, 55, 16); });
    art.Shape([](cairo_t* cr) { Circle(cr, 512, 665, 30); });
    art.Shape([](cairo_t* cr) { Circle(cr, 445, 650, 16); });
    art.Shape([](cairo_t* cr) { Circle(cr, 580, 650, 16); });

    Petals(art, 512, 240, 108, 72, 46, 8);
    art.Shape([](cairo_t* cr) { Circle(cr, 512, 240, 72); });
    DotFace(art, 512, 240, 0.8);

    // A ladybird visiting.
    art.Shape([](cairo_t* cr) { Circle(cr, 800, 470, 26); });
    auto shell = [](cairo_t* cr) { Ellipse(cr, 800, 520, 48, 40); };
    art.Shape(shell);
    // The line from 470 to 570 overshoots the shell, which spans 480 to 560, and so splits it into
    // two separate areas.
    art.Inside(shell, [](cairo_t* cr) { Polyline(cr, {{800, 470}, {800, 570}}); }, 8);
    for (auto [x, y] : {std::pair{780.0, 505.0}, {822, 510}, {785, 540}, {818, 542}}) {
        art.Fill([=](cairo_t* cr) { Circle(cr, x, y, 8); });
    }
}

void DrawSunnyDay(LineArt& art) {
    // A rainbow rises from behind the clouds; its centre lies below the page.
    for (double r : {560.0, 500.0, 440.0, 380.0}) {
        // The largest half disc comes first and each smaller one covers its middle, which leaves
        // bands 60 wide. In the opposite order the last disc would hide all the others.
        art.Shape([=](cairo_t* cr) {
            cairo_arc(cr, 512, 800, r, kPi, 2 * kPi);
            cairo_close_path(cr);
        });
    }
    for (int i = 0; i < 12; ++i) {
        // The half step of 15 degrees keeps the rays off the straight up, down and sideways
        // directions.
        double a = 2 * kPi * i / 12 + kPi / 12;
        art.Shape([=](cairo_t* cr) {
            // Base corners lie on the sun's radius of 150, so the straight edge between them dips
            // to about 148 and the disc drawn next hides it.
            auto at = [&](double r, double offset) { return Point{512 + r * std::cos(a + offset), 330 + r * std::sin(a + offset)}; };
            auto [ax, ay] = at(150, -0.16);
            auto [bx, by] = at(225, 0);
            auto [cx, cy] = at(150, 0.16);
            Polygon(cr, {{ax, ay}, {bx, by}, {cx, cy}});
        });
    }
    art.Shape([](cairo_t* cr) { Circle(cr, 512, 330, 150); });
    DotFace(art, 512, 340, 1.3);

    Cloud(art, 185, 690, 330, 170);
    Cloud(art, 840, 690, 330, 170);
    Cloud(art, 150, 160, 200, 100);
    Cloud(art, 880, 170, 190, 95);
    Sparkle(art, 300, 80, 30);
    Sparkle(art, 730, 70, 26);
}

void DrawAppleTree(LineArt& art) {
    art.Shape([](cairo_t* cr) { Circle(cr, 900, 100, 58); });
    Cloud(art, 140, 90, 190, 90);
    Hills(art, 650, 30);
    art.Shape([](cairo_t* cr) {
        Polygon(cr, {{430, 720}, {470, 660}, {480, 420}, {544, 420}, {554, 660}, {600, 720}});
    });
    art.Shape([](cairo_t* cr) { Ellipse(cr, 512, 570, 20, 30); });
    // The crown reaches down to about 480 and so covers the top of the trunk at 420.
    art.Shape([](cairo_t* cr) { Scallop(cr, 512, 290, 255, 190, 14, 12); });
    for (auto [x, y] : {std::pair{400.0, 230.0}, {520, 180}, {640, 240}, {430, 360}, {580, 350}, {700, 330}, {330, 300}}) {
        art.Shape([=](cairo_t* cr) { Circle(cr, x, y, 30); });
        // The stalk starts 28 above the centre of an apple of radius 30, so it touches the
        // outline.
        art.Stroke([=](cairo_t* cr) { Curve(cr, {{x, y - 28}, {x + 6, y - 44}, {x + 16, y - 52}}); }, 8);
    }
    art.Shape([](cairo_t* cr) { Circle(cr, 690, 690, 30); });
    art.Stroke([](cairo_t* cr) { Curve(cr, {{690, 662}, {696, 646}, {706, 638}}); }, 8);
    Daisy(art, 150, 700, 32);
    Daisy(art, 260, 730, 26);
    Daisy(art, 880, 710, 32);

    // A little bird on the grass.
    art.Shape([](cairo_t* cr) { Polygon(cr, {{760, 640}, {730, 615}, {735, 655}}); });
    art.Shape([](cairo_t* cr) { Ellipse(cr, 800, 630, 50, 36); });
    art.Shape([](cairo_t* cr) { Circle(cr, 845, 595, 26); });
    art.Shape([](cairo_t* cr) { Polygon(cr, {{866, 588}, {892, 598}, {866, 606}}); });
    art.Fill([](cairo_t* cr) { Circle(cr, 850, 590, 6); });
    art.Shape([](cairo_t* cr) { Ellipse(cr, 790, 632, 26, 16, -15); });
}

void DrawButterfly(LineArt& art) {
    Hills(art, 690, 20);
    for (double x : {120.0, 260.0, 760.0, 900.0}) Daisy(art, x, 720, 30);
    Cloud(art, 160, 110, 200, 95);
    Cloud(art, 880, 120, 190, 90);

    for (double side : {-1.0, 1.0}) {
        // Mirrors an offset about the middle of the butterfly: x(120) is 392 on the left and 632
        // on the right, so one set of numbers draws both halves.
        auto x = [=](double dx) { return 512 + side * dx; };
        art.Shape([=](cairo_t* cr) { Blob(cr, {{x(15), 370}, {x(120), 190}, {x(300), 140}, {x(350), 260}, {x(250), 400}, {x(20), 420}}); });
        art.Shape([=](cairo_t* cr) { Blob(cr, {{x(15), 430}, {x(220), 440}, {x(280), 560}, {x(170), 640}, {x(40), 560}}); });
        art.Shape([=](cairo_t* cr) { Circle(cr, x(220), 260, 52); });
        art.Shape([=](cairo_t* cr) { Circle(cr, x(220), 260, 24); });
        art.Shape([=](cairo_t* cr) { Circle(cr, x(120), 340, 28); });
        art.Shape([=](cairo_t* cr) { Heart(cr, x(160), 535, 70); });
        art.Stroke([=](cairo_t* cr) { Curve(cr, {{x(12), 200}, {x(40), 140}, {x(90), 110}}); }, 9);
        art.Shape([=](cairo_t* cr) { Circle(cr, x(95), 105, 18); });
    }
    // The body comes after both wing pairs because it covers their roots, which start 15 to 40
    // from the middle.
    art.Shape([](cairo_t* cr) { Ellipse(cr, 512, 440, 30, 150); });
    art.Shape([](cairo_t* cr) { Circle(cr, 512, 250, 50); });
    art.Fill([](cairo_t* cr) { Circle(cr, 494, 245, 7); });
    art.Fill([](cairo_t* cr) { Circle(cr, 530, 245, 7); });
    art.Stroke([](cairo_t* cr) { Arc(cr, 512, 260, 16, 30, 150); }, 7);
}

void DrawNightSky(LineArt& art) {
    double w = art.Width();
    art.Shape([](cairo_t* cr) { Circle(cr, 820, 140, 90); });
    art.Shape([](cairo_t* cr) { Circle(cr, 790, 110, 20); });
    art.Shape([](cairo_t* cr) { Circle(cr, 850, 180, 14); });
    art.Shape([](cairo_t* cr) { Circle(cr, 862, 102, 15); });
    for (auto [x, y, r] : {std::tuple{120.0, 100.0, 46.0}, {330.0, 200.0, 34.0}, {540.0, 90.0, 40.0}, {640.0, 300.0, 28.0},
                           {950, 330, 32}, {200, 330, 26}}) {
        art.Shape([=](cairo_t* cr) { Star(cr, x, y, r, r * 0.45, 5, 8); });
    }
    // A shooting star with its trail.
    art.Shape([](cairo_t* cr) { Star(cr, 430, 330, 44, 20, 5, -10); });
    // The three trails fan out, from about 11 apart near the star to 18 apart at their far ends.
    for (double offset : {-18.0, 0.0, 18.0}) {
        art.Stroke([=](cairo_t* cr) { Curve(cr, {{395, 350 + offset * 0.6}, {320, 390 + offset}, {240, 420 + offset}}); });
    }
    // Rooftops of the sleeping town along the bottom.
    art.Shape([=](cairo_t* cr) {
        // The outline runs 30 past the left and right edges, so its upright sides stay off the
        // sheet.
        cairo_move_to(cr, -30, 480);
        Polyline(cr, {{-30, 480}, {90, 480}, {150, 420}, {210, 480}, {300, 480}, {300, 430}, {420, 430}, {420, 480},
                      {520, 480}, {590, 400}, {660, 480}, {780, 480}, {780, 440}, {880, 440}, {880, 480}, {w + 30, 480},
                      {w + 30, 610}, {-30, 610}});
        cairo_close_path(cr);
    });
    for (double x : {130.0, 340.0, 575.0, 810.0}) art.Shape([=](cairo_t* cr) { RoundRect(cr, x, 500, 40, 44, 6); });
}

}  // namespace wobblo::content
