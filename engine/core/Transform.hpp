#pragma once

#include "engine/math/Vector.hpp"

namespace engine {

class SceneObject;

// A 2D affine map: rotation and scale in the 2x2 part, then translation. z is carried along
// unchanged, which is all a flat UI scene needs.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1;  // x' = a*x + c*y + tx, y' = b*x + d*y + ty
    float tx = 0, ty = 0;

    static Affine2D Compose(Vector3 position, float rotationDegrees, Vector3 scale);
    Affine2D operator*(const Affine2D& rhs) const;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2D Inverse() const;
};

// Placement of a scene object relative to its parent.
class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}

    Vector3 localPosition;
    // Euler angles in degrees; only z turns a flat scene.
    Vector3 localEulerAngles;
    Vector3 localScale = Vector3::One();

    // Turns the object over left to right about the local vertical line x = mirrorAxis, before
    // its own scale, turn and place: how a right-to-left layout mirrors a whole screen, and how a
    // part that must keep its left and right (a picture being painted) turns back inside it.
    bool mirrored = false;
    float mirrorAxis = 0;

    // The map from this object's space to its parent's.
    Affine2D LocalAffine() const;
    Affine2D LocalToWorld() const;
    Vector3 GetPosition() const;
    void SetPosition(Vector3 world);
    float GetRotationZ() const;
    Vector3 GetLossyScale() const;
    Vector2 TransformPoint(Vector2 local) const { return LocalToWorld().Apply(local); }
    Vector2 InverseTransformPoint(Vector2 world) const { return LocalToWorld().Inverse().Apply(world); }

    void ResetLocal() {
        localPosition = {};
        localEulerAngles = {};
        localScale = Vector3::One();
    }

private:
    friend class SceneObject;
    // Sets local values so that the world placement stays when the parent changes to `parent`.
    void KeepWorldUnder(const SceneObject* parent, Vector3 worldPosition, float worldRotation, Vector3 worldScale);

    SceneObject& _owner;
};

}  // namespace engine
