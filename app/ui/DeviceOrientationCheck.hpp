#pragma once

#include "app/core/GenericSingleton.hpp"
#include "engine/core/Event.hpp"
#include "engine/math/Vector.hpp"
#include "engine/platform/Device.hpp"

namespace wobblo {

// Watches the screen size and how the device is held, and tells subscribers when either changes.
class DeviceOrientationCheck : public GenericSingleton<DeviceOrientationCheck> {
public:
    static inline engine::Event<engine::Vector2> OnResolutionChange;
    static inline engine::Event<engine::DeviceOrientation> OnOrientationChange;
    static inline float CheckDelay = 0.5f;
    static inline engine::Vector2 resolution;
    static inline engine::DeviceOrientation orientation = engine::DeviceOrientation::Unknown;

protected:
    void Start() override;

private:
    engine::Task CheckForChange();
};

}  // namespace wobblo
