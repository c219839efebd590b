#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Whether the device has a network path, from its interfaces and routes. No packet is sent: this
// is the device's state, not a promise that a server answers.
//
// The rule, in order:
//   1. an override set by SetOverride wins;
//   2. the setting "offline" (the --offline option) set to true makes everything unreachable;
//   3. for a destination on this machine (IsReachable(url) with a loopback host: 127.0.0.0/8,
//      ::1, "localhost"), reachable: the loopback interface is always there, which is what lets
//      the program's own content server work with no network at all;
//   4. otherwise the device: an interface that is up and running with an address that is neither
//      loopback nor link-local, or a default route. A wireless-modem or point-to-point interface
//      (wwan*, ppp*, rmnet*) counts as a carrier network, any other as a local area network.
class Reachability {
public:
    struct Interface {
        std::string name;
        bool up = false;
        bool running = false;
        bool loopback = false;
        // Numeric form ("192.168.1.20", "fe80::1"); empty for an interface without an address.
        std::string address;
    };

    static NetworkReachability Status();
    // Status() is not NotReachable.
    static bool IsReachable();
    // For one destination: rules 1 to 3 above, then Status().
    static bool IsReachable(std::string_view url);

    // Tests and tools force an answer (true: reachable by a local area network, false: not
    // reachable); none returns to the rule above.
    static void SetOverride(std::optional<bool> reachable);
    static std::optional<bool> Override();

    // The device part of the rule on given facts: the interfaces and the text of /proc/net/route.
    static NetworkReachability Evaluate(const std::vector<Interface>& interfaces, std::string_view routeTable);
    static bool IsLoopbackUrl(std::string_view url);
    static std::vector<Interface> DeviceInterfaces();
};

}  // namespace engine
