#pragma once

namespace wobblo {

// Whether the device has a network path to the internet, by the device's interfaces and routes.
// Nothing is sent: a local network without internet behind it still counts.
class QXInternet {
public:
    static bool Status() { return CheckInternet(); }
    // True when reachable through a carrier data network or a local area network.
    static bool CheckInternet();
};

}  // namespace wobblo
