#include "support/NginxServer.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

bool Accepts(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// A test that crashes or is killed by its timeout never reaches the server's destructor; the server
// must still go, or it keeps its port and folder on the machine for good.
TEST(NginxServerTest, StopsWhenTheProcessThatStartedItDiesWithoutStoppingIt) {
    if (testsupport::NginxServer::Program().empty()) GTEST_SKIP() << "nginx is not installed";
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        auto* server = new testsupport::NginxServer();  // never deleted: the process just ends
        const std::string report =
            server->Start() ? std::to_string(server->Port()) + " " + server->Prefix().string() : "0";
        (void)!::write(channel[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string report(4096, '\0');
    const ssize_t got = ::read(channel[0], report.data(), report.size());
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    ASSERT_GT(got, 0);
    report.resize(static_cast<std::size_t>(got));
    const int port = std::stoi(report);
    ASSERT_GT(port, 0) << "the server did not start";
    std::filesystem::remove_all(report.substr(report.find(' ') + 1));

    // nginx is told at once; its shutdown takes a moment.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Accepts(port) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(Accepts(port)) << "nginx still listens on " << port << " after its starter died";
}

}  // namespace
