/*
 * Draws icons and wide cards for a fixed list of apps with cairo and builds the JSON catalogue
 * that names them. Each row of Apps() carries its own drawing function, which DrawIcon and
 * DrawCard call at their own place and size over a Backdrop in the app's colour.
 * WriteOtherAppPictures saves the pictures and OtherAppsCatalogue builds the entries; neither
 * calls the other, but both take the file names from Picture, so addresses and files agree.
 */
#include "tools/content/OtherApps.hpp"

#include "tools/content/ContentGenerator.hpp"
#include "tools/content/LineArt.hpp"

#include <cairo.h>

#include <cmath>
#include <memory>
#include <system_error>
#include <vector>

namespace wobblo::content {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr double kPi = 3.14159265358979323846;
// The default of the program's "store_web_origin" setting; a build for another store publishes
// content of its own.
constexpr const char* kStoreOrigin = "https://play.google.com";
constexpr int kIconSize = 256;
// DrawCard places the picture, the play button and the sparkles at fixed pixel positions that suit
// 480 by 270, so a change of size here means moving them too.
constexpr int kCardWidth = 480;
constexpr int kCardHeight = 270;
constexpr unsigned kInk = 0x3A2E4D;

using Piece = std::function<void(cairo_t*)>;
// Draws an app's picture centred on (x, y) within a square of side s.
using Motif = void (*)(cairo_t*, double x, double y, double s);

struct SampleApp {
    // Part of the picture file names and of the catalogue's UID, so it must be unique in the list
    // and fit for a file name.
    const char* Id;
    const char* Name;
    const char* Package;
    unsigned Color;
    Motif Draw;
    const char* Tags;
    const char* Info;
};

// Shapes with one ink outline around all of them together: every outline first, then every
// fill, so the fills cover the outlines where the pieces overlap.
void Sticker(cairo_t* cr, const std::vector<Piece>& pieces, unsigned fill, double s) {
    // A stroke lies half inside and half outside its path, and the fill then covers the inner
    // half. At s = 240 the pen is 12 pixels wide and 6 of them stay visible around the shape.
    SetRgb(cr, kInk);
    cairo_set_line_width(cr, s * 0.05);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const Piece& piece : pieces) {
        cairo_new_path(cr);
        piece(cr);
        cairo_stroke(cr);
    }
    SetRgb(cr, fill);
    for (const Piece& piece : pieces) {
        cairo_new_path(cr);
        piece(cr);
        cairo_fill(cr);
    }
}

void DrawPuzzle(cairo_t* cr, double x, double y, double s) {
    Sticker(cr,
            {[=](cairo_t* c) { RoundRect(c, x - 0.3 * s, y - 0.18 * s, 0.5 * s, 0.5 * s, 0.06 * s); },
             [=](cairo_t* c) { Circle(c, x - 0.05 * s, y - 0.23 * s, 0.11 * s); },
             [=](cairo_t* c) { Circle(c, x + 0.25 * s, y + 0.07 * s, 0.11 * s); }},
            0xFFD54F, s);
    // A second piece waiting to click in.
    Sticker(cr, {[=](cairo_t* c) { RoundRect(c, x - 0.38 * s, y + 0.22 * s, 0.16 * s, 0.16 * s, 0.03 * s); }}, 0x4FC3F7, s * 0.6);
}

// Each stem ends at the height of its note head's centre, and the beam's upper edge joins the tops
// of both stems, so moving a stem means moving the beam's corners with it.
void DrawNotes(cairo_t* cr, double x, double y, double s) {
    Sticker(cr,
            {[=](cairo_t* c) { Ellipse(c, x - 0.2 * s, y + 0.22 * s, 0.13 * s, 0.09 * s, -20); },
             [=](cairo_t* c) { Ellipse(c, x + 0.18 * s, y + 0.14 * s, 0.13 * s, 0.09 * s, -20); },
             [=](cairo_t* c) { cairo_rectangle(c, x - 0.12 * s, y - 0.28 * s, 0.06 * s, 0.5 * s); },
             [=](cairo_t* c) { cairo_rectangle(c, x + 0.26 * s, y - 0.36 * s, 0.06 * s, 0.5 * s); },
             [=](cairo_t* c) {
                 Polygon(c, {{x - 0.12 * s, y - 0.28 * s}, {x + 0.32 * s, y - 0.36 * s}, {x + 0.32 * s, y - 0.22 * s},
                             {x - 0.12 * s, y - 0.14 * s}});
             }},
            0xFFFFFF, s);
}

void DrawMoon(cairo_t* cr, double x, double y, double s) {
    const double r = 0.3 * s, line = 0.05 * s;
    const double bx = x + 0.14 * s, by = y - 0.1 * s, br = 0.24 * s;
    // Works on a layer of its own, because the CLEAR below would otherwise wipe out the backdrop
    // already painted as well as the moon.
    cairo_push_group(cr);
    Circle(cr, x - 0.04 * s, y + 0.02 * s, r);
    SetRgb(cr, kInk);
    cairo_set_line_width(cr, line);
    cairo_stroke_preserve(cr);
    SetRgb(cr, 0xFFE27A);
    cairo_fill(cr);
    // The bite out of the full moon, with its own edge of ink inside the moon only.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    Circle(cr, bx, by, br);
    cairo_fill(cr);
    // Back to normal painting, or the edge drawn next would erase instead of leaving ink.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_save(cr);
    Circle(cr, x - 0.04 * s, y + 0.02 * s, r + line / 2);
    cairo_clip(cr);
    // The stroke's inner rim falls right on the edge of the bite. At s = 240 the bite has a radius
    // of 57.6 and the pen a width of 6, so a circle of radius 60.6 puts ink from 57.6 to 63.6.
    Circle(cr, bx, by, br + line / 4);
    SetRgb(cr, kInk);
    cairo_set_line_width(cr, line / 2);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    const Point stars[] = {{x + 0.3 * s, y - 0.3 * s}, {x + 0.34 * s, y + 0.12 * s}, {x + 0.12 * s, y + 0.34 * s}};
    double size = 0.09 * s;
    for (auto [sx, sy] : stars) {
        Star(cr, sx, sy, size, size * 0.45, 5, -90);
        SetRgb(cr, 0xFFFFFF);
        cairo_fill(cr);
        size *= 0.8;
    }
}

void DrawAbacus(cairo_t* cr, double x, double y, double s) {
    RoundRect(cr, x - 0.38 * s, y - 0.32 * s, 0.76 * s, 0.64 * s, 0.07 * s);
    SetRgb(cr, 0xFFF8E7);
    cairo_fill_preserve(cr);
    SetRgb(cr, 0xC0713A);
    cairo_set_line_width(cr, 0.07 * s);
    cairo_stroke(cr);
    const unsigned colors[] = {0xFF7A6B, 0xFFD54F, 0x4FC3F7};
    // Beads per rod, the waiting one included. Five is the most that fit: with six, the fifth
    // would land at -0.26 s + 4 * 0.13 s = 0.26 s, on top of the waiting one.
    const int beads[] = {3, 2, 4};
    for (int row = 0; row < 3; ++row) {
        const double ry = y + (row - 1) * 0.17 * s;
        SetRgb(cr, kInk);
        cairo_set_line_width(cr, 0.025 * s);
        Polyline(cr, {{x - 0.34 * s, ry}, {x + 0.34 * s, ry}});
        cairo_stroke(cr);
        for (int b = 0; b < beads[row]; ++b) {
            // Counted beads slide to the left; one waits on the right.
            const double bx = b < beads[row] - 1 ? x - 0.26 * s + b * 0.13 * s : x + 0.26 * s;
            Sticker(cr, {[=](cairo_t* c) { Circle(c, bx, ry, 0.065 * s); }}, colors[row], s * 0.5);
        }
    }
}

void DrawFlower(cairo_t* cr, double x, double y, double s) {
    const double fy = y - 0.1 * s;
    Sticker(cr,
            {[=](cairo_t* c) { cairo_rectangle(c, x - 0.035 * s, fy, 0.07 * s, 0.5 * s); },
             [=](cairo_t* c) { Ellipse(c, x + 0.14 * s, y + 0.26 * s, 0.13 * s, 0.06 * s, -30); }},
            0x6CCB5F, s);
    std::vector<Piece> petals;
    for (int i = 0; i < 6; ++i) {
        const double a = i * kPi / 3;
        // The pieces run only after the loop has ended, so each must hold its own copy of the
        // angle; a capture by reference would dangle.
        petals.push_back([=](cairo_t* c) { Circle(c, x + std::cos(a) * 0.17 * s, fy + std::sin(a) * 0.17 * s, 0.12 * s); });
    }
    // All six petals go in one call so that they share one outline. Their centres are 0.17 s apart
    // and their radius is 0.12 s, so neighbours overlap.
    Sticker(cr, petals, 0xFF8FB1, s);
    Sticker(cr, {[=](cairo_t* c) { Circle(c, x, fy, 0.11 * s); }}, 0xFFD54F, s);
}

// Built on the first call and shared from then on; the order of the rows sets the positions in the
// catalogue.
const std::vector<SampleApp>& Apps() {
    static const std::vector<SampleApp> apps = {
        {"puzzles", "Puzzle Party", "org.wobblo.puzzles", 0xFF7A6B, DrawPuzzle, "puzzle,jigsaw,shapes",
         "Big friendly jigsaw puzzles, from four pieces up."},
        {"singalong", "Sing-Along", "org.wobblo.singalong", 0x9C6ADE, DrawNotes, "music,songs,sing",
         "Songs to sing and clap along to, with bouncing words."},
        {"stories", "Bedtime Stories", "org.wobblo.stories", 0x2459A8, DrawMoon, "stories,bedtime,reading",
         "Calm stories read aloud for the end of the day."},
        {"counting", "Counting Beads", "org.wobblo.counting", 0x6CCB5F, DrawAbacus, "numbers,counting,maths",
         "Counting from one to twenty with beads to slide."},
        {"garden", "Little Garden", "org.wobblo.garden", 0x4FC3F7, DrawFlower, "garden,flowers,nature",
         "Plant seeds, water them and watch them grow."},
    };
    return apps;
}

// A towardsWhite of 0 keeps the colour and 1 gives white. For 0xFF7A6B at 0.35 the green part 0x7A
// is 122 / 255 = 0.478 and becomes 0.478 + 0.522 * 0.35 = 0.661.
void SetColor(cairo_pattern_t* pattern, double offset, unsigned hex, double towardsWhite) {
    auto channel = [&](int shift) {
        const double c = ((hex >> shift) & 0xFF) / 255.0;
        return c + (1 - c) * towardsWhite;
    };
    cairo_pattern_add_color_stop_rgb(pattern, offset, channel(16), channel(8), channel(0));
}

// Fills the current path and uses it up, so the caller lays the path first. The gradient runs from
// y = 0 to height in the caller's coordinates, lighter at the top.
void Backdrop(cairo_t* cr, unsigned color, double height) {
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, height);
    SetColor(fill, 0, color, 0.35);
    SetColor(fill, 1, color, 0);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
}

SurfacePtr DrawIcon(const SampleApp& app) {
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kIconSize, kIconSize), cairo_surface_destroy);
    cairo_t* cr = cairo_create(surface.get());
    const double s = kIconSize;
    RoundRect(cr, 0, 0, s, s, s * 0.22);
    Backdrop(cr, app.Color, s);
    app.Draw(cr, s / 2, s * 0.52, s * 0.8);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

// A wide card for the cycling button: the app's picture on rays of light, and a play button that
// says "tap me" without a word to read.
SurfacePtr DrawCard(const SampleApp& app) {
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kCardWidth, kCardHeight), cairo_surface_destroy);
    cairo_t* cr = cairo_create(surface.get());
    cairo_rectangle(cr, 0, 0, kCardWidth, kCardHeight);
    Backdrop(cr, app.Color, kCardHeight);
    const double cx = 160, cy = kCardHeight / 2.0;
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
    // Every second sixteenth of the circle is a ray, which makes eight wedges of 22.5 degrees. A
    // length of 600 reaches past the card's farthest corner, about 347 pixels from (160, 135), so
    // no ray ends in sight.
    for (int i = 0; i < 16; i += 2) {
        const double a = i * kPi / 8, b = (i + 1) * kPi / 8;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * 600, cy + std::sin(a) * 600);
        cairo_line_to(cr, cx + std::cos(b) * 600, cy + std::sin(b) * 600);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    app.Draw(cr, cx, cy + 6, 240);
    Circle(cr, 370, cy, 64);
    SetRgb(cr, 0xFFFFFF);
    cairo_fill(cr);
    Polygon(cr, {{350, cy - 32}, {398, cy}, {350, cy + 32}});
    SetRgb(cr, app.Color);
    RoundLines(cr, 12);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    const Point sparkles[] = {{300, 40}, {450, 60}, {440, 220}, {290, 235}};
    for (auto [x, y] : sparkles) {
        Star(cr, x, y, 14, 6, 5, -90);
        SetRgb(cr, 0xFFFFFF, 0.9);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

// Path within the content folder, such as zp/coloring/OtherApps/puzzles-icon.png.
std::string Picture(const SampleApp& app, const char* kind) { return std::string(OtherAppPaths::Folder) + "/" + app.Id + "-" + kind + ".png"; }

}  // namespace

// The identifier goes into the address as it is, with no escaping, so it must hold only characters
// a query may contain.
std::string StoreLink(std::string_view packageId) {
    return std::string(kStoreOrigin) + "/store/apps/details?id=" + std::string(packageId);
}

// Returns the reason as text on failure and nothing on success. It stops at the first picture that
// cannot be written; those saved before it stay.
std::optional<std::string> WriteOtherAppPictures(const fs::path& folder) {
    std::error_code error;
    // Emptying the folder first keeps pictures of apps that left the list from lingering.
    fs::remove_all(folder / OtherAppPaths::Folder, error);
    fs::create_directories(folder / OtherAppPaths::Folder, error);
    if (error) return "cannot create " + (folder / OtherAppPaths::Folder).string() + ": " + error.message();
    for (const SampleApp& app : Apps()) {
        const std::pair<const char*, SurfacePtr> pictures[] = {{"icon", DrawIcon(app)}, {"card", DrawCard(app)}};
        for (const auto& [kind, surface] : pictures) {
            const fs::path path = folder / Picture(app, kind);
            if (!WritePng(surface.get(), path)) return "cannot write " + path.string();
        }
    }
    return std::nullopt;
}

Json OtherAppsCatalogue(const std::function<std::string(const std::string&)>& url, const std::string& uploadDate) {
    Json apps = Json::array();
    // Raised before use, so positions start at 1: the first app gets 1 and the fifth gets 5.
    int position = 0;
    for (const SampleApp& app : Apps()) {
        apps.push_back(Json{{"Tags", app.Tags},
                            {"Name", app.Name},
                            {"Thumbnail", url(Picture(app, "card"))},
                            // Free to install; free items also have their pictures fetched at the start.
                            {"IsFree", true},
                            {"UploadDate", uploadDate},
                            {"ContentType", OtherAppPaths::ContentType},
                            {"UID", std::string("wobblo.app.") + app.Id},
                            {"PositionInList", ++position},
                            {"Data",
                             {{"AppImage", url(Picture(app, "icon"))},
                              // Only the Android store's page is published for now.
                              {"AppStoreLink", ""},
                              {"GooglePlayLink", StoreLink(app.Package)},
                              {"Info", app.Info}}}});
    }
    return Json{{"Collections", std::move(apps)}};
}

}  // namespace wobblo::content
