/*
 * Places scene objects by chaining 2D affine maps from child to root. LocalAffine builds one
 * object's map from its local fields, and LocalToWorld multiplies it by the parent's, recursing
 * until there is no parent. No result is cached, so a world query walks the ancestors again and
 * sees changed fields at once. x and y go through these maps, while z, turn and scale are combined
 * separately up the chain.
 */
#include "engine/core/Transform.hpp"

#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.hpp"

namespace engine {

// Scales first, then turns, then moves. With scale (2, 1) and 90 degrees, the point (1, 0) becomes
// (2, 0), then (0, 2), before the position is added.
Affine2D Affine2D::Compose(Vector3 position, float rotationDegrees, Vector3 scale) {
    const double radians = rotationDegrees * std::numbers::pi / 180.0;
    const auto cosine = static_cast<float>(std::cos(radians));
    const auto sine = static_cast<float>(std::sin(radians));
    return {cosine * scale.x, sine * scale.x, -sine * scale.y, cosine * scale.y, position.x, position.y};
}

// The right-hand map is applied first, so parent * child takes a point from the child's space
// outwards.
Affine2D Affine2D::operator*(const Affine2D& r) const {
    return {a * r.a + c * r.b, b * r.a + d * r.b, a * r.c + c * r.d, b * r.c + d * r.d,
            a * r.tx + c * r.ty + tx, b * r.tx + d * r.ty + ty};
}

Affine2D Affine2D::Inverse() const {
    const float det = a * d - b * c;
    // A zero x or y scale flattens the map and leaves no inverse; the identity stands in for it.
    if (det == 0) return {};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine2D Transform::LocalAffine() const {
    const Affine2D local = Affine2D::Compose(localPosition, localEulerAngles.z, localScale);
    if (!mirrored) return local;
    // The mirror sends x to 2 * mirrorAxis - x: with axis 50, 30 becomes 70.
    return local * Affine2D{-1, 0, 0, 1, 2 * mirrorAxis, 0};
}

Affine2D Transform::LocalToWorld() const {
    const Affine2D local = LocalAffine();
    const SceneObject* parent = _owner.GetParent();
    return parent ? parent->GetTransform().LocalToWorld() * local : local;
}

Vector3 Transform::GetPosition() const {
    const SceneObject* parent = _owner.GetParent();
    if (parent == nullptr) return localPosition;
    Vector2 world = parent->GetTransform().TransformPoint({localPosition.x, localPosition.y});
    return {world.x, world.y, parent->GetTransform().GetPosition().z + localPosition.z};
}

void Transform::SetPosition(Vector3 world) {
    const SceneObject* parent = _owner.GetParent();
    if (parent == nullptr) {
        localPosition = world;
        return;
    }
    Vector2 local = parent->GetTransform().InverseTransformPoint({world.x, world.y});
    localPosition = {local.x, local.y, world.z - parent->GetTransform().GetPosition().z};
}

float Transform::GetRotationZ() const {
    const SceneObject* parent = _owner.GetParent();
    return localEulerAngles.z + (parent ? parent->GetTransform().GetRotationZ() : 0.0f);
}

Vector3 Transform::GetLossyScale() const {
    const SceneObject* parent = _owner.GetParent();
    return parent ? Vector3::Scale(parent->GetTransform().GetLossyScale(), localScale) : localScale;
}

void Transform::KeepWorldUnder(const SceneObject* parent, Vector3 worldPosition, float worldRotation,
                               Vector3 worldScale) {
    if (parent == nullptr) {
        localPosition = worldPosition;
        localEulerAngles.z = worldRotation;
        localScale = worldScale;
        return;
    }
    const Transform& p = parent->GetTransform();
    Vector2 local = p.InverseTransformPoint({worldPosition.x, worldPosition.y});
    localPosition = {local.x, local.y, worldPosition.z - p.GetPosition().z};
    localEulerAngles.z = worldRotation - p.GetRotationZ();
    Vector3 ps = p.GetLossyScale();
    // Under a zero parent scale no local value can restore the world one, so it is kept undivided.
    auto divide = [](float v, float by) { return by == 0 ? v : v / by; };
    localScale = {divide(worldScale.x, ps.x), divide(worldScale.y, ps.y), divide(worldScale.z, ps.z)};
}

}  // namespace engine
