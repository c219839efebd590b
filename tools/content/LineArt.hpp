#pragma once

#include "tools/content/RegionMap.hpp"

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <utility>

namespace wobblo::content {

using Path = std::function<void(cairo_t*)>;
using Point = std::pair<double, double>;

// A page drawn like a colouring book's line art: black lines on a transparent sheet, built back to
// front. Every closed shape hides what lies behind it, so overlapping shapes read as one object in
// front of another, and the finished sheet is ready to be laid over the paint.
class LineArt {
public:
    LineArt(int width, int height, double lineWidth);
    ~LineArt();
    LineArt(const LineArt&) = delete;
    LineArt& operator=(const LineArt&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    double LineWidth() const { return _lineWidth; }

    // A closed shape in front of everything drawn so far.
    void Shape(const Path& path);
    // A line; width 0 is the page's line width.
    void Stroke(const Path& path, double width = 0);
    // Lines kept to the inside of a closed shape (stripes, patches): they end on the shape's edge and
    // so split it into areas of their own.
    void Inside(const Path& shape, const Path& lines, double width = 0);
    // Solid black (pupils, noses).
    void Fill(const Path& path);
    // Makes a hole in what is drawn (a highlight in a pupil).
    void Erase(const Path& path);

    AlphaMask Coverage() const;
    // Makes every pixel that is opaque in coverage opaque black.
    void Blacken(const AlphaMask& coverage);
    cairo_surface_t* Surface() const { return _surface; }

private:
    int _width;
    int _height;
    double _lineWidth;
    cairo_surface_t* _surface;
    cairo_t* _cr;
};

// Path pieces; each adds closed or open sub-paths to the current path.
void Circle(cairo_t* cr, double x, double y, double r);
void Ellipse(cairo_t* cr, double x, double y, double rx, double ry, double angle = 0);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Polygon(cairo_t* cr, std::initializer_list<Point> points);
void Polyline(cairo_t* cr, std::initializer_list<Point> points);
void Star(cairo_t* cr, double x, double y, double outer, double inner, int points, double rotation = 0);
void Heart(cairo_t* cr, double x, double y, double size);
// An ellipse with round bumps all around: clouds, flower heads, manes, frosting.
void Scallop(cairo_t* cr, double x, double y, double rx, double ry, int bumps, double rotation = 0);
// A smooth closed curve through the points.
void Blob(cairo_t* cr, std::initializer_list<Point> points);
// A smooth open curve through the points.
void Curve(cairo_t* cr, std::initializer_list<Point> points);
// Arc of a circle, angles in degrees, clockwise from three o'clock.
void Arc(cairo_t* cr, double x, double y, double r, double fromDegrees, double toDegrees);

// Paint sources and round-capped lines, for drawing glyphs.
void SetRgb(cairo_t* cr, unsigned hex, double alpha = 1);
void SetWhite(cairo_t* cr);
void RoundLines(cairo_t* cr, double width);

// A PNG of an image surface; false when it cannot be written.
bool WritePng(cairo_surface_t* surface, const std::filesystem::path& path);

}  // namespace wobblo::content
