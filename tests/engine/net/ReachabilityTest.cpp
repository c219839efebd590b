/*
 * Checks how network state becomes a reachability answer, and what may overrule that answer.
 * Evaluate gets made-up interfaces and route tables, so its results do not depend on the machine
 * running the tests. The last test instead goes through the live queries, where an override, the
 * "offline" setting and the loopback rule are applied in that order. Both the setting and the
 * override are shared by the whole process, which is why the fixture resets them.
 */
#include "engine/net/Reachability.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Settings.hpp"

namespace {

using engine::NetworkReachability;
using engine::Reachability;
using Interface = Reachability::Interface;

// Title line in the layout of Linux's /proc/net/route. Used alone it stands for a table without
// routes.
constexpr const char* kRouteTitles =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// Clears the settings on both sides of a test and drops the override afterwards, so a forced state
// does not leak into the next test.
class ReachabilityTest : public testing::Test {
protected:
    ReachabilityTest() { engine::Settings::Clear(); }
    ~ReachabilityTest() override {
        engine::Settings::Clear();
        Reachability::SetOverride(std::nullopt);
    }
};

TEST_F(ReachabilityTest, DeviceIsReachableThroughAnAddressedInterfaceOrADefaultRoute) {
    // The flags mean, in order: interface up, link running, loopback. The cases "interface down"
    // and "cable out" differ only in the first.
    const Interface loopback{"lo", true, true, true, "127.0.0.1"};
    // A default route has destination and mask zero. Addresses are hex with the lowest byte first,
    // so 0101A8C0 is 192.168.1.1. Flag bit 1 means up and bit 2 means gateway, giving 0003 here.
    const std::string defaultViaEth = std::string(kRouteTitles) +
                                      "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
    const std::string localOnly = std::string(kRouteTitles) +
                                  "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
    // Flags 0002 lack the up bit, so the route must not count although destination and mask match.
    const std::string defaultDown = std::string(kRouteTitles) +
                                    "eth0\t00000000\t0101A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n";
    const std::string defaultViaModem = std::string(kRouteTitles) +
                                        "wwan0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n";
    struct Case {
        const char* name;
        std::vector<Interface> interfaces;
        std::string routes;
        NetworkReachability expected;
    };
    // An addressed interface that is up and running suffices without a default route, and a
    // default route suffices without a listed interface. Link-local addresses (fe80::,
    // 169.254.x.x) do not count. With modem and wireless both usable, the local network wins even
    // though the default route uses the modem.
    const std::vector<Case> cases{
        {"only loopback", {loopback}, kRouteTitles, NetworkReachability::NotReachable},
        {"wired with an address", {loopback, {"eth0", true, true, false, "192.168.1.20"}}, localOnly,
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"global IPv6 address", {{"wlan0", true, true, false, "2001:db8::5"}}, kRouteTitles,
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"interface down", {{"eth0", false, false, false, "192.168.1.20"}}, kRouteTitles,
         NetworkReachability::NotReachable},
        {"cable out", {{"eth0", true, false, false, "192.168.1.20"}}, kRouteTitles, NetworkReachability::NotReachable},
        {"link-local addresses only",
         {{"eth0", true, true, false, "fe80::1"}, {"eth0", true, true, false, "169.254.3.4"}},
         kRouteTitles, NetworkReachability::NotReachable},
        {"no address yet", {{"eth0", true, true, false, ""}}, kRouteTitles, NetworkReachability::NotReachable},
        {"default route alone", {loopback}, defaultViaEth, NetworkReachability::ReachableViaLocalAreaNetwork},
        {"default route that is down", {loopback}, defaultDown, NetworkReachability::NotReachable},
        {"mobile modem", {{"wwan0", true, true, false, "10.64.1.2"}}, defaultViaModem,
         NetworkReachability::ReachableViaCarrierDataNetwork},
        {"modem and wireless", {{"wwan0", true, true, false, "10.64.1.2"}, {"wlan0", true, true, false, "192.168.0.9"}},
         defaultViaModem, NetworkReachability::ReachableViaLocalAreaNetwork},
        {"no route table", {}, "", NetworkReachability::NotReachable},
    };
    for (const Case& c : cases) EXPECT_EQ(Reachability::Evaluate(c.interfaces, c.routes), c.expected) << c.name;
}

TEST_F(ReachabilityTest, LoopbackDestinationsAreRecognised) {
    const std::vector<std::pair<const char*, bool>> cases{
        {"http://127.0.0.1:8080/zp/coloring/JSONs/Version.json", true},
        {"https://127.1.2.3/x", true},
        {"http://LOCALHOST:9000", true},
        {"http://user@localhost/x", true},
        {"http://[::1]:8080/", true},
        {"https://content.example.org/zp/", false},
        {"https://128.0.0.1/", false},
        {"https://localhost.example.org/", false},
        {"not a url", false},
    };
    for (const auto& [url, loopback] : cases) EXPECT_EQ(Reachability::IsLoopbackUrl(url), loopback) << url;
}

TEST_F(ReachabilityTest, OverrideThenOfflineSettingThenLoopbackDecide) {
    const std::string local = "http://127.0.0.1:8080/Version.json";
    const std::string remote = "https://content.example.org/Version.json";

    // With nothing forced, this machine is always reachable from itself, whatever the network does.
    EXPECT_TRUE(Reachability::IsReachable(local));
    // The real network of the test machine is unknown, so a remote URL is only compared with the
    // general answer.
    EXPECT_EQ(Reachability::IsReachable(remote), Reachability::IsReachable());

    // The setting also blocks loopback, which was reachable a moment ago.
    engine::Settings::Override("offline", "true");
    EXPECT_FALSE(Reachability::IsReachable());
    EXPECT_EQ(Reachability::Status(), NetworkReachability::NotReachable);
    EXPECT_FALSE(Reachability::IsReachable(local));
    EXPECT_FALSE(Reachability::IsReachable(remote));

    // The offline setting is still in force here, which proves that the override is consulted
    // first.
    Reachability::SetOverride(true);
    EXPECT_EQ(Reachability::Status(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(Reachability::IsReachable(remote));

    // With the setting gone, the false override alone must account for the refusals below.
    engine::Settings::Clear();
    Reachability::SetOverride(false);
    EXPECT_FALSE(Reachability::IsReachable());
    EXPECT_FALSE(Reachability::IsReachable(local));

    Reachability::SetOverride(std::nullopt);
    EXPECT_EQ(Reachability::Override(), std::nullopt);
    EXPECT_TRUE(Reachability::IsReachable(local));
}

}  // namespace
