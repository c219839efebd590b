/*
 * Drives the push component against a push client that keeps its messages in a folder, and checks
 * mostly through the log. Start-up, subscription and message delivery move on while frames run, so
 * the tests run the engine until a state or a log line appears. Messages come in as files in the
 * inbox or straight through OnMessageReceived. Links that would leave the app are collected in
 * `opened` instead of being opened.
 */
#include "app/services/MyFCM.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "engine/platform/Application.hpp"
#include "engine/services/ServiceTestSupport.hpp"

namespace wobblo {
namespace {

using engine::PushClient;

class MyFCMTest : public testsupport::ServiceTest {
protected:
    MyFCMTest() {
        // The opener only records the address and reports success. It holds a pointer to this
        // fixture, so the destructor has to take it out again.
        engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~MyFCMTest() override {
        // The gate is static, and the gates set below can refer to local variables of a test. Left
        // in place, it would reach into variables that no longer exist.
        MyFCM::PassParentalGate = nullptr;
        engine::Application::SetUrlOpener(nullptr);
        PushClient::Reset();
    }

    MyFCM* StartPush() {
        auto* fcm = engine::SceneObject::Create("Push")->AddComponent<MyFCM>();
        EXPECT_TRUE(RunUntil([] { return PushClient::IsSubscribed("wb_all"); }));
        // Being subscribed is not the end of the start. The extra frames leave time for the steps
        // logged after it, up to "Firebase Messaging Initialized".
        engine.RunFrames(2);
        return fcm;
    }
    // The log lines from the first one that contains `first` on.
    std::vector<std::string> LinesFrom(std::string_view first) const {
        // The whole line has to match, not just a part of it. An empty result means the line has
        // not been logged yet, which the waiting loops below use as their condition.
        for (std::size_t i = 0; i < logLines.size(); ++i)
            if (logLines[i] == first) return {logLines.begin() + static_cast<long>(i), logLines.end()};
        return {};
    }

    std::vector<std::string> opened;
};

TEST_F(MyFCMTest, StartsSubscribesAndChecksTheServiceInItsOrder) {
    MyFCM* fcm = StartPush();
    EXPECT_EQ(fcm->dependencyStatus, PushClient::DependencyStatus::Available);
    // The order is part of the check: the subscription completes and the token arrives between
    // checkposts 2 and 3, before the dependency check has finished.
    const std::vector<std::string> expected = {
        "Start Checkpost 1", "Start Checkpost 2", "SubscribeAsync completed", "Received Registration Token: ",
        "Start Checkpost 3", "Start Checkpost 4", "Start Checkpost 5", "checkpost 1", "checkpost 2",
        "Firebase Messaging Initialized"};
    EXPECT_EQ(LinesFrom("Start Checkpost 1"), expected);
}

TEST_F(MyFCMTest, ATaskThatFailedLogsEachErrorWithTheServicesErrorName) {
    MyFCM* fcm = engine::SceneObject::Create("Push")->AddComponent<MyFCM>();
    // An error with a name is logged as "Error.InvalidTopicName: bad name", one without a name as
    // its text alone. Only a completed task returns true, and a default TaskResult counts as
    // completed.
    PushClient::TaskResult faulted{PushClient::TaskState::Faulted,
                                   {{"InvalidTopicName", "bad name"}, {std::nullopt, "disk full"}}};
    EXPECT_FALSE(fcm->LogTaskCompletion(faulted, "SubscribeAsync"));
    EXPECT_FALSE(fcm->LogTaskCompletion({PushClient::TaskState::Cancelled, {}}, "SubscribeAsync"));
    EXPECT_TRUE(fcm->LogTaskCompletion({}, "SubscribeAsync"));
    EXPECT_EQ(LinesFrom("SubscribeAsync encounted an error."),
              (std::vector<std::string>{"SubscribeAsync encounted an error.", "Error.InvalidTopicName: bad name",
                                        "disk full", "SubscribeAsync canceled.", "SubscribeAsync completed"}));
}

TEST_F(MyFCMTest, WithoutAPlaceForMessagesTheServiceIsUnavailableAndSaysWhy) {
    // A file where the push folder belongs: nothing can be made below it.
    WriteText(PushClient::Folder(), "in the way");
    MyFCM* fcm = engine::SceneObject::Create("Push")->AddComponent<MyFCM>();
    // The wait is for a checkpost that is also reached when the service fails. Waiting for the
    // subscription, as StartPush does, would never end in success here.
    ASSERT_TRUE(RunUntil([&] { return !LinesFrom("Start Checkpost 4").empty(); }));
    EXPECT_EQ(fcm->dependencyStatus, PushClient::DependencyStatus::UnavailablePermission);
    EXPECT_EQ(CountLog("SubscribeAsync encounted an error."), 1);
    EXPECT_EQ(CountLog("Could not resolve all Firebase dependencies: UnavailablePermission"), 1);
    EXPECT_EQ(CountLog("Firebase Messaging Initialized"), 0);
    EXPECT_EQ(CountLog("Received Registration Token: "), 0);
    EXPECT_FALSE(PushClient::IsSubscribed("wb_all"));
}

TEST_F(MyFCMTest, AMessageIsLoggedMemberByMember) {
    StartPush();
    // The client finds the file while frames run. Each entry under "data" gets its own line,
    // indented by two blanks.
    WriteText(PushClient::Folder() / "inbox" / "m.json", R"({"from": "/topics/wb_all", "link": "https://example.org",
        "notification": {"title": "New pages", "body": "Come and colour"}, "data": {"update": "12"}})");
    ASSERT_TRUE(RunUntil([&] { return !LinesFrom("Received a new message").empty(); }));
    EXPECT_EQ(LinesFrom("Received a new message"),
              (std::vector<std::string>{"Received a new message", "title: New pages", "body: Come and colour",
                                        "from: /topics/wb_all", "link: https://example.org", "data:", "  update: 12"}));
    EXPECT_TRUE(opened.empty()) << "an update hint opens nothing";
}

TEST_F(MyFCMTest, APromotionOpensOnlyAfterTheParentalGate) {
    MyFCM* fcm = StartPush();
    engine::PushMessage promo;
    promo.Data = {{"promo", "https://example.org/new-book"}};

    // Without a gate (the program wires one in at start) a promotion opens nothing.
    MyFCM::PassParentalGate = nullptr;
    fcm->OnMessageReceived(promo);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(CountLog("Promotion link not opened: it waits for the parental gate"), 1);

    std::function<void()> waiting;
    // This gate keeps the callback instead of calling it, like a question still waiting for an
    // answer. The link may open only once the test calls `waiting`.
    MyFCM::PassParentalGate = [&](std::function<void()> passed) { waiting = std::move(passed); };
    fcm->OnMessageReceived(promo);
    EXPECT_TRUE(opened.empty()) << "nothing before the grown-up answers";
    ASSERT_TRUE(waiting);
    waiting();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/new-book"});

    // Only web and store links leave the app, whatever a message says.
    MyFCM::PassParentalGate = [](std::function<void()> passed) { passed(); };
    // The gate now passes at once, so only the kind of link can stop it. The size stays 1 from the
    // web link opened above.
    promo.Data = {{"promo", "file:///etc/passwd"}};
    fcm->OnMessageReceived(promo);
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
}  // namespace wobblo
