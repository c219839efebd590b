#pragma once

#include "engine/core/Component.hpp"
#include "engine/input/Input.hpp"

namespace wobblo {

// Stops touches from being reported as mouse input, from its first frame on.
class DisableSimulateMouseAsTouch : public engine::Component {
protected:
    void Start() override { engine::Input::SetSimulateMouseWithTouches(false); }
};

}  // namespace wobblo
