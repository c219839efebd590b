/*
 * Keeps a transparent sheet on which black ink is drawn, and offers the path helpers to draw with.
 * LineArt's methods start a fresh path, let the caller's function add to it, and then stroke, fill
 * or clear it; they share one cairo context and rely on its source staying black and its operator
 * returning to OVER. Coverage reads the ink back as an alpha mask, and Blacken writes solid pixels
 * from such a mask. The free functions mostly just add to the current path, so several can be
 * combined before one fill or stroke.
 */
#include "tools/content/LineArt.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace wobblo::content {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Radians(double degrees) { return degrees * kPi / 180.0; }

// Catmull-Rom through the points, as cubic Bézier segments.
void SmoothThrough(cairo_t* cr, const std::vector<Point>& p, bool closed) {
    std::size_t n = p.size();
    if (n < 2) return;
    auto at = [&](long i) -> const Point& {
        // The double modulo is needed because `%` keeps the sign: for 5 points, -1 becomes (-1 +
        // 5) % 5 = 4, the last one. An open curve clamps instead, so its end points stand in for
        // their missing neighbours.
        if (closed) return p[static_cast<std::size_t>((i % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n))];
        return p[static_cast<std::size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
    };
    cairo_move_to(cr, p[0].first, p[0].second);
    long segments = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
    for (long i = 0; i < segments; ++i) {
        const Point &p0 = at(i - 1), &p1 = at(i), &p2 = at(i + 1), &p3 = at(i + 2);
        // The handles lie a sixth of the distance between a point's neighbours away from it. For
        // an open curve through (0, 0), (6, 0), (12, 6) the first segment gets the handles (1, 0)
        // and (4, -1).
        cairo_curve_to(cr, p1.first + (p2.first - p0.first) / 6, p1.second + (p2.second - p0.second) / 6,
                       p2.first - (p3.first - p1.first) / 6, p2.second - (p3.second - p1.second) / 6, p2.first,
                       p2.second);
    }
    if (closed) cairo_close_path(cr);
}

}  // namespace

// The context is created from the surface, and members initialise in the order the class declares
// them, so `_surface` must be declared before `_cr`. A new ARGB sheet is fully transparent.
LineArt::LineArt(int width, int height, double lineWidth)
    : _width(width),
      _height(height),
      _lineWidth(lineWidth),
      _surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      _cr(cairo_create(_surface)) {
    cairo_set_line_cap(_cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(_cr, 0, 0, 0);
}

LineArt::~LineArt() {
    cairo_destroy(_cr);
    cairo_surface_destroy(_surface);
}

void LineArt::Shape(const Path& path) {
    cairo_new_path(_cr);
    path(_cr);
    cairo_set_operator(_cr, CAIRO_OPERATOR_CLEAR);
    // Emptying the inside first is what lets a shape hide the lines behind it. The path is
    // preserved for the stroke, which is centred on it, so half the line width falls outside.
    cairo_fill_preserve(_cr);
    cairo_set_operator(_cr, CAIRO_OPERATOR_OVER);
    cairo_set_line_width(_cr, _lineWidth);
    cairo_stroke(_cr);
}

void LineArt::Stroke(const Path& path, double width) {
    cairo_new_path(_cr);
    path(_cr);
    // The width is set on each call, so nothing is left over from the last one; zero or less
    // selects the drawing's own width.
    cairo_set_line_width(_cr, width > 0 ? width : _lineWidth);
    cairo_stroke(_cr);
}

// Draws `lines` cut off at the edge of `shape`, which itself leaves no ink. The restore is needed
// to lift the clip, since later drawing would otherwise stay confined to this shape.
void LineArt::Inside(const Path& shape, const Path& lines, double width) {
    cairo_save(_cr);
    cairo_new_path(_cr);
    shape(_cr);
    cairo_clip(_cr);
    Stroke(lines, width);
    cairo_restore(_cr);
}

void LineArt::Fill(const Path& path) {
    cairo_new_path(_cr);
    path(_cr);
    cairo_fill(_cr);
}

void LineArt::Erase(const Path& path) {
    cairo_new_path(_cr);
    path(_cr);
    cairo_set_operator(_cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(_cr);
    // The other methods expect OVER; left at CLEAR, their strokes would remove ink.
    cairo_set_operator(_cr, CAIRO_OPERATOR_OVER);
}

AlphaMask LineArt::Coverage() const {
    cairo_surface_flush(_surface);
    AlphaMask mask{_width, _height, std::vector<std::uint8_t>(static_cast<std::size_t>(_width) * _height)};
    const unsigned char* data = cairo_image_surface_get_data(_surface);
    int stride = cairo_image_surface_get_stride(_surface);
    for (int y = 0; y < _height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        // All ink is black, so the alpha in the top byte says everything about a pixel.
        for (int x = 0; x < _width; ++x) mask.Alpha[static_cast<std::size_t>(y) * _width + x] = row[x] >> 24;
    }
    return mask;
}

void LineArt::Blacken(const AlphaMask& coverage) {
    cairo_surface_flush(_surface);
    unsigned char* data = cairo_image_surface_get_data(_surface);
    int stride = cairo_image_surface_get_stride(_surface);
    for (int y = 0; y < _height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < _width; ++x) {
            // Only full 255 turns a pixel solid; at 254 or less the existing ink stays untouched.
            // The mask must be at least as large as the sheet.
            if (coverage.At(x, y) == 255) row[x] = 0xFF000000u;
        }
    }
    cairo_surface_mark_dirty(_surface);
}

void Circle(cairo_t* cr, double x, double y, double r) {
    // Starting a new sub-path keeps cairo from drawing a line from the previous point to the start
    // of the arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

// A unit circle is stretched and then turned. The matrix is restored before the caller strokes, so
// the pen keeps an even width all round. Neither radius may be zero, because cairo rejects a
// matrix without an inverse and puts the context in an error state.
void Ellipse(cairo_t* cr, double x, double y, double rx, double ry, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, Radians(angle));
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// Only the corner arcs are given, clockwise from the top right; cairo joins them with straight
// sides. The radius should not exceed half the shorter side, or the arcs run past each other.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void Polygon(cairo_t* cr, std::initializer_list<Point> points) {
    Polyline(cr, points);
    cairo_close_path(cr);
}

void Polyline(cairo_t* cr, std::initializer_list<Point> points) {
    bool first = true;
    for (auto [x, y] : points) {
        if (first) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
        first = false;
    }
}

void Star(cairo_t* cr, double x, double y, double outer, double inner, int points, double rotation) {
    for (int i = 0; i < 2 * points; ++i) {
        double r = i % 2 == 0 ? outer : inner;
        // Taking off 90 degrees puts the first tip at the top when rotation is 0. Five points make
        // 10 corners 36 degrees apart, outer and inner in turn.
        double a = Radians(rotation - 90) + i * kPi / points;
        if (i == 0) cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        else cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// The second curve mirrors the first in reverse, so the path returns to the lower tip. At size 100
// the tip is 47.5 below `y` and the notch 22.5 above it.
void Heart(cairo_t* cr, double x, double y, double size) {
    double s = size / 2;
    cairo_move_to(cr, x, y + s * 0.95);
    cairo_curve_to(cr, x - s * 1.5, y - s * 0.1, x - s * 0.9, y - s * 1.25, x, y - s * 0.45);
    cairo_curve_to(cr, x + s * 0.9, y - s * 1.25, x + s * 1.5, y - s * 0.1, x, y + s * 0.95);
    cairo_close_path(cr);
}

// The corners lie on the ellipse and each bump is a half circle over the chord between two of
// them, so the shape reaches beyond rx and ry. With 6 bumps on a circle of radius r, a chord is r
// long and a bump reaches 0.87r + 0.5r, about 1.37r.
void Scallop(cairo_t* cr, double x, double y, double rx, double ry, int bumps, double rotation) {
    std::vector<Point> corners;
    for (int i = 0; i < bumps; ++i) {
        double a = Radians(rotation) + 2 * kPi * i / bumps;
        corners.emplace_back(x + rx * std::cos(a), y + ry * std::sin(a));
    }
    cairo_new_sub_path(cr);
    for (int i = 0; i < bumps; ++i) {
        auto [ax, ay] = corners[static_cast<std::size_t>(i)];
        auto [bx, by] = corners[static_cast<std::size_t>((i + 1) % bumps)];
        double mx = (ax + bx) / 2, my = (ay + by) / 2;
        double r = std::hypot(bx - ax, by - ay) / 2;
        double start = std::atan2(ay - my, ax - mx);
        // The bump bulges away from the centre: sweep the half circle that lies outside the chord.
        cairo_arc(cr, mx, my, r, start, start + kPi);
    }
    cairo_close_path(cr);
}

void Blob(cairo_t* cr, std::initializer_list<Point> points) {
    cairo_new_sub_path(cr);
    SmoothThrough(cr, std::vector<Point>(points), true);
}

void Curve(cairo_t* cr, std::initializer_list<Point> points) {
    cairo_new_sub_path(cr);
    SmoothThrough(cr, std::vector<Point>(points), false);
}

// Angles grow clockwise on the page. Cairo raises an end angle below the start by full turns, so
// 350 to 10 sweeps 20 degrees through 0.
void Arc(cairo_t* cr, double x, double y, double r, double fromDegrees, double toDegrees) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, Radians(fromDegrees), Radians(toDegrees));
}

void SetRgb(cairo_t* cr, unsigned hex, double alpha) {
    // Red sits in the highest of the three bytes: 0xFF8000 gives 1, about 0.5 and 0. Bits above
    // the lowest 24 are ignored.
    cairo_set_source_rgba(cr, ((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha);
}

void SetWhite(cairo_t* cr) { cairo_set_source_rgb(cr, 1, 1, 1); }

void RoundLines(cairo_t* cr, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

bool WritePng(cairo_surface_t* surface, const std::filesystem::path& path) {
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace wobblo::content
