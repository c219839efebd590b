#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <string>

#include "app/scenes/ScriptRunFixture.hpp"
#include "engine/core/Log.hpp"
#include "support/NginxServer.hpp"

namespace {

namespace fs = std::filesystem;

// The whole program headless, started more than once on one data folder.
class ProgramTest : public testsupport::ScriptRunTest {
protected:
    fs::path Data() const { return folder / "data"; }

    // Every file below the data folder with its size and time of last change.
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Snapshot() const {
        std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
        for (const auto& entry : fs::recursive_directory_iterator(Data())) {
            if (entry.is_regular_file()) files[entry.path().string()] = {entry.file_size(), entry.last_write_time()};
        }
        return files;
    }

    // A script of its own: a few frames and nothing else.
    fs::path FewFrames() {
        fs::create_directories(folder);
        std::ofstream(folder / "few-frames.txt") << "wait 3 frames\n";
        return folder / "few-frames.txt";
    }
};

// Something else listening on a loopback port for as long as it lives.
class PortTaker {
public:
    explicit PortTaker(int port) : _socket(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        taken = ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(_socket, 4) == 0;
    }
    ~PortTaker() { ::close(_socket); }
    bool taken = false;

private:
    int _socket;
};

TEST_F(ProgramTest, CachedDocumentsStayValidAfterAStartWhoseSamplePortWasTaken) {
    const std::string port = std::to_string(testsupport::FreeLoopbackPort());
    const std::vector<std::string> options = {"--virtual-clock", "--set", "sample_content_port=" + port};
    std::atomic<int> moved = 0;
    const int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view line) {
        if (line.find("Port " + port + " is taken") != std::string_view::npos) ++moved;
    });
    {
        PortTaker other(std::stoi(port));
        ASSERT_TRUE(other.taken);
        EXPECT_EQ(Run(WriteScript("start-up.txt"), "Splash", options), 0);
    }
    EXPECT_EQ(moved, 1) << "the first start served the content on another port";

    // The same version again: the documents stored at the first start are kept, and the pages
    // that were not fetched in advance download from them.
    EXPECT_EQ(Run(WriteScript("open-a-category.txt"), "Splash", options), 0);
    engine::Log::RemoveSink(sink);
}

TEST_F(ProgramTest, ASecondCopyOnTheSameDataFolderStopsWithoutTouchingIt) {
    ASSERT_EQ(Run(FewFrames(), "Splash"), 0);
    const auto before = Snapshot();
    ASSERT_FALSE(before.empty());

    const int held = ::open((Data() / "wobblo.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    std::string logged;
    const int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view line) { logged += line; });
    // The log's lines go to standard error in a real run; tests keep that quiet otherwise.
    engine::Log::SetConsoleEnabled(true);
    testing::internal::CaptureStderr();
    const int code = Run(FewFrames(), "Splash");
    const std::string said = testing::internal::GetCapturedStderr();
    engine::Log::SetConsoleEnabled(false);
    engine::Log::RemoveSink(sink);
    ::close(held);

    EXPECT_NE(code, 0);
    const std::string message = "wobblo is already running for the data folder " + Data().string();
    EXPECT_NE(logged.find(message), std::string::npos) << logged;
    EXPECT_NE(said.find(message), std::string::npos) << said;
    EXPECT_EQ(Snapshot(), before) << "no file was written, made or removed";
    EXPECT_EQ(Run(FewFrames(), "Splash"), 0) << "once the first copy is gone, the folder is free again";
}

TEST_F(ProgramTest, ALockLeftByAKilledProgramNeverBlocks) {
    fs::create_directories(Data());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int lock = ::open((Data() / "wobblo.lock").c_str(), O_RDWR | O_CREAT, 0644);
        const bool locked = lock >= 0 && ::flock(lock, LOCK_EX) == 0 && ::write(lock, "1\n", 2) == 2;
        [[maybe_unused]] const ssize_t told = ::write(ready[1], locked ? "y" : "n", 1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(answer, 'y');
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    ASSERT_TRUE(fs::exists(Data() / "wobblo.lock"));
    EXPECT_EQ(Run(FewFrames(), "Splash"), 0);
}

}  // namespace
