/*
 * Draws three promotional pictures with cairo and writes each one as a PNG beside a small JSON
 * document that names the picture and a store link. WriteHouseAds is the way in: it empties the
 * target folder, has all three scenes drawn, then saves them one after another. The scenes are
 * built from small painting helpers that share the caller's cairo context, so what is painted
 * later covers what came before. Some helpers leave their colour and line settings behind, so each
 * shape sets its own. The coloured-in pages come from a cache that lives as long as the program.
 */
#include "tools/content/HouseAds.hpp"

#include "engine/storage/AtomicFile.hpp"
#include "tools/content/ContentGenerator.hpp"
#include "tools/content/OtherApps.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <system_error>
#include <vector>

namespace wobblo::content {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Sets both the width of the drawn strip (8 * 640 = 5120 pixels) and the "frames" value in the
// document, so the two stay in step.
constexpr int kVideoFrames = 8;
// A tap leads to the app's page in the store, behind the parental gate.
constexpr const char* kPackage = "org.wobblo.colouring";

struct Color {
    double r, g, b;
};
constexpr Color kSkyTop{0.56, 0.84, 1.0};
constexpr Color kSkyBottom{1.0, 0.97, 0.9};
constexpr Color kSun{1.0, 0.84, 0.31};
// Outermost band first. RainbowArc and the banner's stripes both loop over exactly six entries.
constexpr Color kRainbow[] = {{1.0, 0.48, 0.42}, {1.0, 0.66, 0.3}, {1.0, 0.84, 0.31}, {0.42, 0.8, 0.37}, {0.31, 0.76, 0.97}, {0.61, 0.42, 0.87}};

void SetColor(cairo_t* cr, Color c, double alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// RGB24 has no transparency and a new surface starts black, so each scene has to paint its whole
// background first.
SurfacePtr NewSurface(int width, int height) {
    return {cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy};
}

// The coloured-in pages are drawn once and shared by the three pictures.
cairo_surface_t* ColoredPage(const std::string& id) {
    // The map owns the surfaces and nothing is ever erased from it, so the raw pointers handed out
    // stay valid and callers must not destroy them.
    static std::map<std::string, SurfacePtr> pages;
    if (auto found = pages.find(id); found != pages.end()) return found->second.get();
    const SamplePage* page = SampleBook::FindPage(id);
    SurfacePtr colored = ColorIn(RenderPage(*page));
    // Taken before the move, which leaves `colored` without the surface.
    cairo_surface_t* raw = colored.get();
    pages.emplace(id, std::move(colored));
    return raw;
}

void Sky(cairo_t* cr, double width, double height) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(sky, 0, kSkyTop.r, kSkyTop.g, kSkyTop.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, kSkyBottom.r, kSkyBottom.g, kSkyBottom.b);
    cairo_set_source(cr, sky);
    // Paint fills the current clip, so in the video strip this colours one frame and not its
    // neighbours.
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
}

void SunWithRays(cairo_t* cr, double x, double y, double r, double turn) {
    SetColor(cr, kSun);
    // Twelve rays, 30 degrees apart, are gathered into one path and stroked together, from 1.25 to
    // 1.7 radii out.
    for (int i = 0; i < 12; ++i) {
        const double a = turn + i * kPi / 6;
        cairo_move_to(cr, x + std::cos(a) * r * 1.25, y + std::sin(a) * r * 1.25);
        cairo_line_to(cr, x + std::cos(a) * r * 1.7, y + std::sin(a) * r * 1.7);
    }
    cairo_set_line_width(cr, r * 0.18);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    Circle(cr, x, y, r);
    cairo_fill(cr);
    // A smile: the sun is glad to see you.
    SetColor(cr, {0.55, 0.35, 0.1});
    Circle(cr, x - r * 0.33, y - r * 0.15, r * 0.1);
    Circle(cr, x + r * 0.33, y - r * 0.15, r * 0.1);
    cairo_fill(cr);
    cairo_set_line_width(cr, r * 0.09);
    // With y pointing down, the angles from 0.2π to 0.8π pass through the bottom of the circle,
    // which turns the mouth up into a smile.
    cairo_arc(cr, x, y + r * 0.05, r * 0.45, 0.2 * kPi, 0.8 * kPi);
    cairo_stroke(cr);
}

void RainbowArc(cairo_t* cr, double x, double y, double r, double band) {
    cairo_set_line_width(cr, band);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // r is the middle of the outermost band and each next one lies a full band width further in,
    // so they touch without overlapping: 760 and 34 give middles from 760 down to 590.
    for (int i = 0; i < 6; ++i) {
        SetColor(cr, kRainbow[i]);
        cairo_arc(cr, x, y, r - i * band, kPi, 2 * kPi);
        cairo_stroke(cr);
    }
}

void Sparkles(cairo_t* cr, std::initializer_list<Point> at, double size, double phase) {
    int i = 0;
    for (auto [x, y] : at) {
        // The size swings between 0.5 and 1.1 times `size`; the 1.7 per star keeps them from
        // twinkling in step.
        const double s = size * (0.8 + 0.3 * std::sin(phase + i * 1.7));
        SetColor(cr, i % 2 == 0 ? Color{1, 1, 1} : kSun);
        Star(cr, x, y, s, s * 0.42, 5, phase * 0.2 + i);
        cairo_fill(cr);
        ++i;
    }
}

// A page on a white card with a soft shadow, turned by `degrees`.
void PageCard(cairo_t* cr, const std::string& id, double cx, double cy, double width, double degrees) {
    cairo_surface_t* page = ColoredPage(id);
    const double pw = cairo_image_surface_get_width(page), ph = cairo_image_surface_get_height(page);
    // The height follows from the page's own proportions, so only the width is chosen by the
    // caller.
    const double height = width * ph / pw;
    const double border = width * 0.05;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, degrees * kPi / 180);
    cairo_set_source_rgba(cr, 0.2, 0.15, 0.3, 0.22);
    RoundRect(cr, -width / 2 - border + 10, -height / 2 - border + 14, width + 2 * border, height + 2 * border, border * 1.4);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    RoundRect(cr, -width / 2 - border, -height / 2 - border, width + 2 * border, height + 2 * border, border * 1.4);
    cairo_fill(cr);
    // The origin moves to the page's corner while units are still card units; only then does the
    // scale map the page's pixels onto the card. Swapping the two would shift the page.
    cairo_translate(cr, -width / 2, -height / 2);
    cairo_scale(cr, width / pw, height / ph);
    cairo_set_source_surface(cr, page, 0, 0);
    // The filter belongs to the source pattern, so it has to be set after the surface becomes the
    // source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_restore(cr);
}

// A fat crayon with its paper wrapper, tip at (x, y), pointing along `degrees`.
void Crayon(cairo_t* cr, double x, double y, double length, double degrees, Color color) {
    // The body runs from the tip along the turned x axis, so -60 degrees puts the blunt end up and
    // to the right of the tip.
    const double w = length * 0.2;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, degrees * kPi / 180);
    SetColor(cr, color);
    Polygon(cr, {{0, 0}, {w * 0.9, -w / 2}, {length, -w / 2}, {length, w / 2}, {w * 0.9, w / 2}});
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_rectangle(cr, length * 0.35, -w / 2, length * 0.4, w);
    cairo_fill(cr);
    SetColor(cr, color);
    cairo_rectangle(cr, length * 0.45, -w / 2, length * 0.06, w);
    cairo_fill(cr);
    cairo_restore(cr);
}

SurfacePtr DrawInterstitial() {
    constexpr int W = 1600, H = 900;
    SurfacePtr surface = NewSurface(W, H);
    cairo_t* cr = cairo_create(surface.get());
    Sky(cr, W, H);
    RainbowArc(cr, W / 2.0, H * 1.02, 760, 34);
    SunWithRays(cr, 170, 160, 80, 0.1);
    PageCard(cr, "owl", 400, 520, 420, -7);
    PageCard(cr, "rocket", 1200, 520, 420, 7);
    // Drawn last of the three, as the middle card overlaps the inner edges of the other two.
    PageCard(cr, "cat", 800, 470, 520, 0);
    const Color crayons[] = {kRainbow[0], kRainbow[1], kRainbow[3], kRainbow[4], kRainbow[5]};
    for (int i = 0; i < 5; ++i) Crayon(cr, 560 + i * 120, 820, 170, -60, crayons[i]);
    Sparkles(cr, {{1380, 130}, {1500, 260}, {640, 110}, {960, 90}, {110, 760}, {1490, 800}}, 34, 0.5);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

// Eight frames side by side: a crayon dances over a page while the stars twinkle.
SurfacePtr DrawVideo() {
    constexpr double kScale = 2.0 / 3.0;
    constexpr int W = 640, H = 360;
    SurfacePtr surface = NewSurface(W * kVideoFrames, H);
    cairo_t* cr = cairo_create(surface.get());
    for (int frame = 0; frame < kVideoFrames; ++frame) {
        // Runs from 0 to 7/8 and never reaches 1, which would repeat the first frame.
        const double t = static_cast<double>(frame) / kVideoFrames;
        cairo_save(cr);
        // The clip is set before the origin moves, in strip coordinates, and keeps shapes from
        // spilling into the next frame. The restore at the end undoes clip, shift and scale
        // together.
        cairo_rectangle(cr, frame * W, 0, W, H);
        cairo_clip(cr);
        cairo_translate(cr, frame * W, 0);
        // Drawn on a 960 by 540 frame and shrunk: a small strip keeps eight frames light to hold.
        cairo_scale(cr, kScale, kScale);
        Sky(cr, W / kScale, H / kScale);
        // Over a full loop the sun turns by π/3, two ray spacings, so the rays end up where they
        // began.
        SunWithRays(cr, 110, 100, 52, t * kPi / 3);
        PageCard(cr, "fish", 480, 270 + 20 + 10 * std::sin(t * 2 * kPi), 470, 4 * std::sin(t * 2 * kPi));
        // The tip swings once sideways and twice up and down per loop, tracing a figure of eight:
        // (700, 300) at t = 0, about (659, 370) at t = 1/8, (560, 300) at t = 1/4.
        Crayon(cr, 560 + 140 * std::cos(t * 2 * kPi), 300 + 70 * std::sin(t * 4 * kPi), 190, -50 + 20 * std::sin(t * 2 * kPi),
               kRainbow[frame % 6]);
        Sparkles(cr, {{820, 90}, {880, 430}, {90, 440}, {700, 60}}, 26, t * 2 * kPi);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

SurfacePtr DrawBanner() {
    constexpr int W = 1400, H = 170;
    SurfacePtr surface = NewSurface(W, H);
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_source_rgb(cr, 1.0, 0.97, 0.9);
    cairo_paint(cr);
    // Rainbow stripes along the top and bottom edges frame the strip.
    for (int i = 0; i < 6; ++i) {
        SetColor(cr, kRainbow[i]);
        // The extra pixel of width lets neighbouring stripes overlap, since 1400 / 6 is not whole
        // and a seam could show between them.
        cairo_rectangle(cr, i * W / 6.0, 0, W / 6.0 + 1, 12);
        cairo_rectangle(cr, i * W / 6.0, H - 12, W / 6.0 + 1, 12);
        cairo_fill(cr);
    }
    SunWithRays(cr, 95, H / 2.0, 38, 0.2);
    const char* pages[] = {"cat", "fish", "rocket", "flower", "butterfly"};
    for (int i = 0; i < 5; ++i) PageCard(cr, pages[i], 300 + i * 230, H / 2.0, 170, i % 2 == 0 ? -4 : 4);
    Sparkles(cr, {{1330, 60}, {1320, 120}}, 22, 1.0);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

// Returns the reason for a failure, or nothing on success, like WriteHouseAds.
std::optional<std::string> WriteDocument(const fs::path& path, const Json& document) {
    if (!engine::AtomicFile::Write(path, std::string_view(document.dump(2) + "\n"))) return "cannot write " + path.string();
    return std::nullopt;
}

}  // namespace

// Everything already in the ads folder is deleted. The first failure ends the run with its
// message, and files written until then stay.
std::optional<std::string> WriteHouseAds(const fs::path& folder, const std::string& originToken) {
    const fs::path ads = folder / HouseAdPaths::Folder;
    std::error_code error;
    fs::remove_all(ads, error);
    fs::create_directories(ads, error);
    if (error) return "cannot create " + ads.string() + ": " + error.message();
    const std::string base = originToken + "/" + HouseAdPaths::Folder + "/";

    // `name` gives both file names: "banner" becomes house-banner.png and banner.json.
    struct Ad {
        const char* name;
        SurfacePtr picture;
        Json extra;
    };
    std::vector<Ad> list;
    list.push_back({"interstitial", DrawInterstitial(), Json::object()});
    list.push_back({"video", DrawVideo(), Json{{"frames", kVideoFrames}, {"seconds", 10}}});
    list.push_back({"banner", DrawBanner(), Json::object()});
    for (Ad& ad : list) {
        const std::string picture = std::string("house-") + ad.name + ".png";
        // The picture goes first, so a failed write leaves no new document naming a picture that
        // was not saved.
        if (!WritePng(ad.picture.get(), ads / picture)) return "cannot write " + (ads / picture).string();
        Json document = {{"creative", base + picture}, {"link", StoreLink(kPackage)}};
        // Adds the ad's own keys after the common two; only the video has some.
        document.update(ad.extra);
        if (auto failure = WriteDocument(ads / (std::string(ad.name) + ".json"), document)) return failure;
    }
    return std::nullopt;
}

}  // namespace wobblo::content
