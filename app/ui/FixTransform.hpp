#pragma once

#include "engine/core/Component.hpp"
#include "engine/math/Vector.hpp"

namespace wobblo {

// Holds its object at the world place and turn it had when it was created, whatever its parents do.
class FixTransform : public engine::Component {
public:
    bool LockRotation = true;
    bool LockLocation = true;

protected:
    void OnCreate() override {
        _worldLocation = GetTransform().GetPosition();
        _worldRotation = GetTransform().GetRotationZ();
    }
    void LateUpdate() override {
        engine::Transform& transform = GetTransform();
        if (LockLocation) transform.SetPosition(_worldLocation);
        if (LockRotation) transform.localEulerAngles.z += _worldRotation - transform.GetRotationZ();
    }

private:
    float _worldRotation = 0;
    engine::Vector3 _worldLocation;
};

}  // namespace wobblo
