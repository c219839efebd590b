/*
 * Decides whether the device has a network path by reading local state, without sending a packet.
 * Status() tries the forced answer first, then the "offline" setting, and only then gathers the
 * interfaces and the kernel's route table and hands both to Evaluate(). Evaluate() works on its
 * arguments alone, so given facts produce the same answer on any machine. The overload that takes
 * a URL repeats the first two checks and then lets a loopback host through before it falls back to
 * the device state.
 */
#include "engine/net/Reachability.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/platform/Settings.hpp"

namespace engine {
namespace {

// The one override shared by the whole process. It has three states: empty leaves the decision to
// the normal rule, while true and false are both forced answers, so callers test whether a value
// is present before they read it.
std::optional<bool>& OverrideValue() {
    static std::optional<bool> value;
    return value;
}

bool IsCarrierName(std::string_view name) {
    for (std::string_view prefix : {"wwan", "ppp", "rmnet"}) {
        if (name.starts_with(prefix)) return true;
    }
    return false;
}

bool IsLinkLocalOrLoopbackAddress(const std::string& address) {
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) {
        const std::uint32_t host = ntohl(v4.s_addr);
        return (host >> 24) == 127 || (host >> 16) == 0xA9FE;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.c_str(), &v6) == 1) {
        return IN6_IS_ADDR_LOOPBACK(&v6) || IN6_IS_ADDR_LINKLOCAL(&v6);
    }
    return true;
}

// Calls `visit(interface name)` for every default route that is up.
template <class Visit>
void ForEachDefaultRoute(std::string_view routeTable, Visit visit) {
    std::istringstream lines{std::string(routeTable)};
    std::string line;
    std::getline(lines, line);  // the column titles
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway, flags, refCount, use, metric, mask;
        // All eight leading columns must be read because the mask is the last of them; a shorter
        // line is skipped.
        if (!(fields >> name >> destination >> gateway >> flags >> refCount >> use >> metric >> mask)) continue;
        constexpr unsigned long kRouteUp = 0x1;
        // The flags column is hexadecimal without a prefix, hence base 16: "0003" gives 3, whose
        // lowest bit marks the route as up.
        unsigned long flagBits = std::strtoul(flags.c_str(), nullptr, 16);
        if (destination == "00000000" && mask == "00000000" && (flagBits & kRouteUp) != 0 && name != "lo") {
            visit(name);
        }
    }
}

// If the table cannot be opened the result is empty text, which Evaluate() treats as having no
// routes.
std::string ReadRouteTable() {
    std::ifstream in("/proc/net/route");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

NetworkReachability Reachability::Status() {
    if (auto forced = OverrideValue()) {
        return *forced ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
    }
    if (Settings::GetBool("offline")) return NetworkReachability::NotReachable;
    return Evaluate(DeviceInterfaces(), ReadRouteTable());
}

bool Reachability::IsReachable() { return Status() != NetworkReachability::NotReachable; }

bool Reachability::IsReachable(std::string_view url) {
    // Checked before the loopback test, so an override of false makes even localhost unreachable,
    // and "offline" on the next line does the same.
    if (auto forced = OverrideValue()) return *forced;
    if (Settings::GetBool("offline")) return false;
    return IsLoopbackUrl(url) || IsReachable();
}

void Reachability::SetOverride(std::optional<bool> reachable) { OverrideValue() = reachable; }
std::optional<bool> Reachability::Override() { return OverrideValue(); }

NetworkReachability Reachability::Evaluate(const std::vector<Interface>& interfaces, std::string_view routeTable) {
    bool carrier = false;
    bool local = false;
    // The conditional picks one of the two flags by reference, so a single assignment marks the
    // right kind. Interfaces and routes both report through it.
    auto note = [&](std::string_view name) { (IsCarrierName(name) ? carrier : local) = true; };
    for (const Interface& i : interfaces) {
        if (i.up && i.running && !i.loopback && !i.address.empty() && !IsLinkLocalOrLoopbackAddress(i.address)) {
            note(i.name);
        }
    }
    ForEachDefaultRoute(routeTable, note);
    // Like a phone, prefer the local network when both are there.
    if (local) return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (carrier) return NetworkReachability::ReachableViaCarrierDataNetwork;
    return NetworkReachability::NotReachable;
}

bool Reachability::IsLoopbackUrl(std::string_view url) {
    auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return false;
    std::string_view rest = url.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    std::string host;
    if (rest.starts_with('[')) {
        // An IPv6 host contains colons itself, so it ends at the bracket and not at the first
        // colon: "[::1]:80" gives "::1".
        host = std::string(rest.substr(1, rest.find(']') - 1));
    } else {
        host = std::string(rest.substr(0, rest.find(':')));
    }
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

std::vector<Reachability::Interface> Reachability::DeviceInterfaces() {
    std::vector<Interface> found;
    ifaddrs* list = nullptr;
    // On failure the list is empty, and the routes alone then decide the device state.
    if (getifaddrs(&list) != 0) return found;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        Interface i;
        i.name = entry->ifa_name != nullptr ? entry->ifa_name : "";
        i.up = (entry->ifa_flags & IFF_UP) != 0;
        i.running = (entry->ifa_flags & IFF_RUNNING) != 0;
        i.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        char text[INET6_ADDRSTRLEN] = {};
        // There is one entry per address, so a name can appear several times. An entry with no
        // address, or one of another family, keeps the empty text and is passed over by
        // Evaluate().
        if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET) {
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof text);
        } else if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET6) {
            inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(entry->ifa_addr)->sin6_addr, text, sizeof text);
        }
        i.address = text;
        found.push_back(std::move(i));
    }
    freeifaddrs(list);
    return found;
}

}  // namespace engine
