/*
 * Polls screen size and device orientation in one endless task, started with the component, and
 * raises an event when a reading differs from the stored one. The first readings are stored
 * without an event.
 */
#include "app/ui/DeviceOrientationCheck.hpp"

#include "engine/platform/Screen.hpp"

namespace wobblo {
namespace {
bool IsUpright(engine::DeviceOrientation o) {
    using engine::DeviceOrientation;
    return o == DeviceOrientation::Portrait || o == DeviceOrientation::PortraitUpsideDown ||
           o == DeviceOrientation::LandscapeLeft || o == DeviceOrientation::LandscapeRight;
}
}  // namespace

void DeviceOrientationCheck::Start() { StartTask(CheckForChange()); }

engine::Task DeviceOrientationCheck::CheckForChange() {
    using engine::Screen;
    resolution = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    orientation = engine::Device::Orientation();
    for (;;) {
        const engine::Vector2 size{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
        if (!(size == resolution)) {
            resolution = size;
            OnResolutionChange.Invoke(resolution);
        }
        const engine::DeviceOrientation now = engine::Device::Orientation();
        // Readings such as lying flat are skipped and the last upright one is kept, so portrait,
        // flat, portrait raises nothing, while portrait, flat, landscape raises one event.
        if (IsUpright(now) && now != orientation) {
            orientation = now;
            OnOrientationChange.Invoke(orientation);
        }
        co_await engine::WaitForSeconds(CheckDelay);
    }
}

}  // namespace wobblo
