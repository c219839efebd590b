#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/graphics/Texture.hpp"

namespace wobblo {

// Where the selfie screen's live picture comes from: the device's first camera, or whatever a
// test installs.
class CameraFrameSource {
public:
    virtual ~CameraFrameSource() = default;

    // False when there is no camera to show.
    virtual bool Open() = 0;
    // The newest picture since the last call; nullptr when none came. Never blocks.
    virtual std::shared_ptr<engine::Texture> NextFrame() = 0;

    // Makes the selfie screen's source; empty means the first V4L2 camera.
    static inline std::function<std::unique_ptr<CameraFrameSource>()> Factory;
    static std::unique_ptr<CameraFrameSource> Create();
};

// The V4L2 camera at `device` through libv4l2, which converts whatever the camera sends to RGB.
// Without libv4l2 in the build it never opens.
std::unique_ptr<CameraFrameSource> MakeV4l2FrameSource(std::string device = "/dev/video0");

}  // namespace wobblo
