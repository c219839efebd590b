#pragma once

#include <string>

namespace engine {

enum class DeviceType { Unknown, Handheld, Console, Desktop };

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

// The machine the program runs on.
class Device {
public:
    static std::string Model();
    static DeviceType Type() { return DeviceType::Desktop; }
    static std::string OperatingSystem();
    // Stable for this machine and user, and not the machine id itself: a digest of it with the
    // application identifier, so two applications cannot match their users by it.
    static std::string UniqueIdentifier();

    // How the device is held. A desktop has no sensor: its orientation follows the screen's shape
    // unless the platform (or a test) reports one.
    static DeviceOrientation Orientation();
    static void SetOrientation(DeviceOrientation orientation);
    static void ClearOrientation();
};

}  // namespace engine
