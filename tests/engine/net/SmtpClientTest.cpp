#include "engine/net/SmtpClient.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "support/SmtpServer.hpp"
#include "support/ScratchFolder.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testsupport::SmtpServer;
using testsupport::TestCertificate;

// Sends to a server on loopback that reads the whole message and then never answers again.
class SmtpClientTest : public ::testing::Test {
protected:
    SmtpClientTest() {
        std::string pattern = (fs::temp_directory_path() / "wobblo-smtp-client-XXXXXX").string();
        folder = testsupport::MakeScratchFolder(pattern);
        cert = TestCertificate::Make(folder, "smtp");
        server.emplace(cert, "feedback@wobblo.test", "pw", SmtpServer::Behaviour::SilentAfterData);
    }
    ~SmtpClientTest() override {
        server.reset();
        fs::remove_all(folder);
    }

    std::shared_ptr<SmtpSend> Send(std::chrono::seconds timeout) {
        SmtpAccount account{"127.0.0.1", server->Port(), "feedback@wobblo.test", "pw", cert.certificate.string(), timeout};
        return SmtpClient::Send(account, {"feedback@wobblo.test", {"support@wobblo.test"}, "s", "the report"});
    }

    // The workers joined, on a thread of the test's own: a join that hangs fails the test instead of
    // hanging the suite.
    static bool JoinedWithin(std::chrono::seconds bound) {
        auto joined = std::async(std::launch::async, [] { SmtpClient::JoinAll(); });
        return joined.wait_for(bound) == std::future_status::ready;
    }

    template <class F>
    static bool Within(std::chrono::seconds bound, F done) {
        for (auto end = std::chrono::steady_clock::now() + bound; !done(); std::this_thread::sleep_for(std::chrono::milliseconds(10)))
            if (std::chrono::steady_clock::now() > end) return false;
        return true;
    }

    fs::path folder;
    TestCertificate cert;
    std::optional<SmtpServer> server;
};

TEST_F(SmtpClientTest, AServerSilentAfterTheMessageEndsTheSendAsATimeout) {
    ASSERT_TRUE(server->Start()) << server->Log();
    const auto send = Send(std::chrono::seconds(2));
    // Bounds that only keep a broken build from hanging; the timeout is two seconds.
    ASSERT_TRUE(Within(std::chrono::seconds(60), [&] { return send->Done(); }));
    EXPECT_TRUE(server->DataRead()) << "the silence came after the message";
    EXPECT_FALSE(send->Succeeded());
    EXPECT_NE(send->Details().find("Timeout"), std::string::npos) << send->Details();
    EXPECT_TRUE(JoinedWithin(std::chrono::seconds(30))) << "nothing waits on the server after the timeout";
}

TEST_F(SmtpClientTest, AbortingStopsASendThatWaitsForTheServerAndLaterSendsStillGo) {
    ASSERT_TRUE(server->Start()) << server->Log();
    const auto send = Send(std::chrono::seconds(600));
    ASSERT_TRUE(Within(std::chrono::seconds(60), [&] { return server->DataRead(); }));
    SmtpClient::AbortAll();
    EXPECT_TRUE(JoinedWithin(std::chrono::seconds(30))) << "the quit did not wait for the ten-minute timeout";
    ASSERT_TRUE(send->Done());
    EXPECT_FALSE(send->Succeeded());
    EXPECT_EQ(send->Details(), "stopped: the program is quitting");

    // An abort is for the sends running at the time: one started after it goes on to its timeout.
    const auto later = Send(std::chrono::seconds(1));
    ASSERT_TRUE(Within(std::chrono::seconds(60), [&] { return later->Done(); }));
    EXPECT_NE(later->Details().find("Timeout"), std::string::npos) << later->Details();
    SmtpClient::JoinAll();
}

}  // namespace
}  // namespace engine
