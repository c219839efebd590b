/*
 * Checks that QXInternet answers from the device's network state and not by contacting a server.
 * Tests steer that state through the Reachability override and the "offline" setting.
 */
#include "app/content/QXInternet.hpp"

#include <gtest/gtest.h>

#include "engine/net/Reachability.hpp"
#include "engine/platform/Settings.hpp"
#include "support/NginxServer.hpp"

namespace wobblo {
namespace {

class QXInternetTest : public testing::Test {
protected:
    // Both the override and the settings are static and outlive a test, so they are reset here or
    // the next test would inherit a faked network.
    void TearDown() override {
        engine::Reachability::SetOverride(std::nullopt);
        engine::Settings::Clear();
    }
};

TEST_F(QXInternetTest, FollowsTheDevicesNetworkState) {
    engine::Reachability::SetOverride(false);
    EXPECT_FALSE(QXInternet::CheckInternet());
    EXPECT_FALSE(QXInternet::Status());
    // The override's "reachable" is a local network, with or without internet behind it.
    engine::Reachability::SetOverride(true);
    EXPECT_TRUE(QXInternet::CheckInternet());
    EXPECT_TRUE(QXInternet::Status());

    engine::Reachability::SetOverride(std::nullopt);
    // The override is lifted first, so that the setting alone decides the answer.
    engine::Settings::Override("offline", "true");
    EXPECT_FALSE(QXInternet::Status()) << "airplane mode";
}

TEST_F(QXInternetTest, SendsNothingSoAServerUpOrDownChangesNothing) {
    testsupport::NginxServer server;
    ASSERT_TRUE(server.Start()) << server.LastError();
    const bool up = QXInternet::Status();
    server.Stop();
    const bool down = QXInternet::Status();

    EXPECT_EQ(up, down);
    // Equal answers alone could come from a probe that ignores its result; the empty access log
    // shows that no request arrived.
    EXPECT_TRUE(server.AccessLog().empty());
}

}  // namespace
}  // namespace wobblo
