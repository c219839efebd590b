/*
 * Builds the triangles that show a sprite over a rectangle: whole, cut into nine parts, or partly
 * filled. Each builder works out positions and texture coordinates side by side, so a vertex keeps
 * the piece of texture that belongs to its place. All shapes but the radial fill are made through
 * AddQuad, whose fixed vertex order lets them count as plain rectangles. PreserveAspect only
 * adjusts a rectangle and is meant to run before a mesh is built from it.
 */
#include "engine/render/ImageMesh.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Where a fraction of the rectangle lands in it and in the texture.
MeshVertex At(Rect rect, Rect uv, float fx, float fy) {
    return {{rect.x + rect.width * fx, rect.y + rect.height * fy}, {uv.x + uv.width * fx, uv.y + uv.height * fy}};
}

}  // namespace

// Corners go bottom-left, top-left, top-right, bottom-right, and two triangles share the diagonal
// from the first to the third. Indices are offset by the vertices already present, so a second
// quad uses 4, 5, 6 and 4, 6, 7.
void Mesh::AddQuad(Rect rect, Rect uv) {
    const int first = static_cast<int>(vertices.size());
    vertices.push_back({{rect.x, rect.y}, {uv.x, uv.y}});
    vertices.push_back({{rect.x, rect.yMax()}, {uv.x, uv.yMax()}});
    vertices.push_back({{rect.xMax(), rect.yMax()}, {uv.xMax(), uv.yMax()}});
    vertices.push_back({{rect.xMax(), rect.y}, {uv.xMax(), uv.y}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(first + i);
}

// A rectangle or aspect that is not positive comes back unchanged, which also avoids dividing by
// zero.
Rect PreserveAspect(Rect rect, Vector2 pivot, float aspect) {
    if (aspect <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    Rect fitted = rect;
    // Too wide, so the width gives way: 200 x 100 at aspect 1 becomes 100 x 100, and a pivot x of
    // 0.5 moves it right by half of the spare 100. Otherwise the height is cut the same way.
    if (rect.width / rect.height > aspect) {
        fitted.width = rect.height * aspect;
        fitted.x = rect.x + (rect.width - fitted.width) * pivot.x;
    } else {
        fitted.height = rect.width / aspect;
        fitted.y = rect.y + (rect.height - fitted.height) * pivot.y;
    }
    return fitted;
}

Mesh SimpleMesh(Rect rect, Rect uv) {
    Mesh mesh;
    mesh.AddQuad(rect, uv);
    return mesh;
}

Mesh SlicedMesh(Rect rect, Rect uv, Sprite::Border border, Sprite::Border uvBorder, bool fillCenter) {
    // Borders of 30 and 10 in a span of 20 are halved to 15 and 5, leaving no middle. The texture
    // borders are not shrunk, so a squeezed corner still shows its whole picture.
    auto shrink = [](float& low, float& high, float span) {
        if (low + high > span && low + high > 0) {
            const float factor = std::max(span, 0.0f) / (low + high);
            low *= factor;
            high *= factor;
        }
    };
    shrink(border.left, border.right, rect.width);
    shrink(border.bottom, border.top, rect.height);
    const std::array<float, 4> xs{rect.x, rect.x + border.left, rect.xMax() - border.right, rect.xMax()};
    const std::array<float, 4> ys{rect.y, rect.y + border.bottom, rect.yMax() - border.top, rect.yMax()};
    const std::array<float, 4> us{uv.x, uv.x + uvBorder.left, uv.xMax() - uvBorder.right, uv.xMax()};
    const std::array<float, 4> vs{uv.y, uv.y + uvBorder.bottom, uv.yMax() - uvBorder.top, uv.yMax()};
    Mesh mesh;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect part{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            // A zero border gives its row or column no size, and skipping it avoids empty
            // triangles.
            if (part.width <= 0 || part.height <= 0 || (!fillCenter && row == 1 && column == 1)) continue;
            mesh.AddQuad(part, {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]});
        }
    }
    return mesh;
}

Mesh FilledMesh(Rect rect, Rect uv, Image::FillMethod method, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    Mesh mesh;
    if (amount <= 0) return mesh;
    if (method == Image::FillMethod::Horizontal) {
        // Rectangle and texture are cut by the same fraction, so the picture is uncovered rather
        // than squeezed: 0.25 of a width of 200 shows 50 units and a quarter of the texture.
        mesh.AddQuad({rect.x, rect.y, rect.width * amount, rect.height}, {uv.x, uv.y, uv.width * amount, uv.height});
        return mesh;
    }
    if (method == Image::FillMethod::Vertical) {
        mesh.AddQuad({rect.x, rect.y, rect.width, rect.height * amount}, {uv.x, uv.y, uv.width, uv.height * amount});
        return mesh;
    }
    // A fan around the centre through the points where the sweep meets the edge: its start at
    // the top, every corner it passes, and its end.
    auto edgePoint = [&](float turn) {
        // Turn 0 points up and 0.25 points right. Dividing by the larger component pushes the
        // point out to the edge: at 0.125 both are equal, which lands on the corner (1, 1).
        const double angle = std::numbers::pi / 2 - turn * 2 * std::numbers::pi;
        const auto dx = static_cast<float>(std::cos(angle)), dy = static_cast<float>(std::sin(angle));
        const float reach = std::max(std::abs(dx), std::abs(dy));
        return At(rect, uv, 0.5f + dx / reach / 2, 0.5f + dy / reach / 2);
    };
    // A fan lacks the four-vertices-per-rectangle layout, so it must not be drawn as rectangle
    // copies.
    mesh.quads = false;
    mesh.vertices.push_back(At(rect, uv, 0.5f, 0.5f));
    mesh.vertices.push_back(edgePoint(0));
    const std::array<std::pair<float, Vector2>, 4> corners{
        {{0.125f, {1, 1}}, {0.375f, {1, 0}}, {0.625f, {0, 0}}, {0.875f, {0, 1}}}};
    // The strict comparison keeps a corner that is also the end from being added twice. An amount
    // of 0.5 gives the centre, the top, two corners and the bottom middle: three triangles.
    for (const auto& [turn, corner] : corners)
        if (turn < amount) mesh.vertices.push_back(At(rect, uv, corner.x, corner.y));
    // A full turn reuses the starting point, so rounding in the sine and cosine cannot leave a
    // gap.
    mesh.vertices.push_back(amount >= 1 ? edgePoint(0) : edgePoint(amount));
    for (int i = 1; i + 1 < static_cast<int>(mesh.vertices.size()); ++i) {
        mesh.indices.push_back(0);
        mesh.indices.push_back(i);
        mesh.indices.push_back(i + 1);
    }
    return mesh;
}

}  // namespace engine
