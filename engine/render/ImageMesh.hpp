#pragma once

#include <vector>

#include "engine/graphics/Sprite.hpp"
#include "engine/math/Rect.hpp"
#include "engine/math/Vector.hpp"
#include "engine/ui/Image.hpp"

namespace engine {

// A vertex in the local space of a rectangle, with its texture coordinate as a fraction of the
// texture, y up (like sprite rectangles).
struct MeshVertex {
    Vector2 position;
    Vector2 uv;
};

// Triangles over a rectangle, ready to be placed in the world by the object's transform.
struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;
    // Made of AddQuad's rectangles only (four vertices each, bottom-left first), so that an
    // unturned mesh can be drawn as rectangle copies.
    bool quads = true;

    void AddQuad(Rect rect, Rect uv);
    bool IsEmpty() const { return indices.empty(); }
};

// The largest rectangle of this aspect (width / height) inside `rect`, placed by the pivot.
Rect PreserveAspect(Rect rect, Vector2 pivot, float aspect);

Mesh SimpleMesh(Rect rect, Rect uv);

// Nine parts: the corners keep their size, the edges stretch along one axis, the middle along
// both. `border` is in the rectangle's units and `uvBorder` in texture fractions. A rectangle too
// small for its borders shrinks them evenly. Without `fillCenter` the middle is left out.
Mesh SlicedMesh(Rect rect, Rect uv, Sprite::Border border, Sprite::Border uvBorder, bool fillCenter = true);

// The part that a fill of `amount` (0 to 1) shows: horizontal from the left, vertical from the
// bottom, radial clockwise from the top around the centre.
Mesh FilledMesh(Rect rect, Rect uv, Image::FillMethod method, float amount);

}  // namespace engine
