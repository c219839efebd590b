/*
 * Saves snapshots to JPEG files and checks both the files and the results that come back. Save
 * hands the work to a worker thread, and its callback runs in a later engine frame, so the tests
 * call WaitIdle first, then RunFrame, and look at the result after that. WriteNow does the same
 * work in the calling thread, which the full-disk test needs in its forked child. Failures are
 * provoked with real means of the system: a folder in the way, permissions, a size limit and a
 * tiny file system.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "kit/PictureSaver.hpp"
#include "tests/kit/KitFixtures.hpp"

namespace {

namespace fs = std::filesystem;

// The process id in the folder name keeps test processes that run side by side out of each other's
// files. The tests do not need to create the folder first, and removing one that was not made does
// no harm.
class PictureSaverTest : public ::testing::Test {
protected:
    ~PictureSaverTest() override { fs::remove_all(folder); }
    // The outline is clear except for one black column at x 440, so a pixel away from it shows the
    // plain colour.
    kit::PictureSnapshot Snapshot(engine::Color color) {
        kit::PictureSnapshot s;
        s.paint = std::make_shared<engine::Texture>(880, 660);
        s.paint->Fill(color);
        auto outline = std::make_shared<engine::Texture>(880, 660);
        for (int y = 0; y < 660; ++y) outline->SetPixel(440, y, engine::Color::Black());
        s.outline = outline;
        return s;
    }
    fs::path folder = fs::temp_directory_path() / ("wobblo-kit-saver-" + std::to_string(getpid()));
};

TEST_F(PictureSaverTest, WritesThePictureAndItsIconAsJpegOnTheWorker) {
    engine::Engine engine{engine::EngineOptions{.virtualClock = true}};
    std::vector<bool> results;
    {
        kit::PictureSaver saver;
        saver.Save(Snapshot(engine::Color(1, 0, 0, 1)),
                   {{folder / "Image" / "page.jpg", 100}, {folder / "Image" / "icon.jpg", 50, 440, 330}},
                   [&](kit::SaveResult result) { results.push_back(result.IsWritten() && result.failures.empty()); });
        saver.WaitIdle();
        // Two files were written, but the count is of saves.
        EXPECT_EQ(saver.Written(), 1);
    }
    // The saver is already destroyed here, so its result has to outlive it and still arrive in the
    // next frame.
    EXPECT_TRUE(results.empty()) << "the result waits for the main thread";
    engine.RunFrame();
    EXPECT_EQ(results, std::vector<bool>{true}) << "the result comes back on the main thread";
    auto full = engine::ImageCodec::LoadFile(folder / "Image" / "page.jpg");
    auto icon = engine::ImageCodec::LoadFile(folder / "Image" / "icon.jpg");
    ASSERT_TRUE(full && icon);
    EXPECT_EQ(full->GetWidth(), 880);
    EXPECT_EQ(icon->GetWidth(), 440);
    EXPECT_EQ(icon->GetHeight(), 330);
    EXPECT_TRUE(kitfixtures::Is(*full, 100, 100, 255, 0, 0, 3));
    EXPECT_TRUE(kitfixtures::Is(*full, 440, 300, 0, 0, 0, 40)) << "with the outline";
    // Pixel 50, 50 of the half-size icon is 100, 100 of the page. JPEG is lossy, hence the
    // tolerances, widest on the thin black line.
    EXPECT_TRUE(kitfixtures::Is(*icon, 50, 50, 255, 0, 0, 8));
    for (const auto& entry : fs::directory_iterator(folder / "Image"))
        EXPECT_EQ(entry.path().extension(), ".jpg") << "no temporary file is left";
}

TEST_F(PictureSaverTest, AWaitingSaveIsSupersededByTheNextAndTheLastOneWins) {
    engine::Engine engine{engine::EngineOptions{.virtualClock = true}};
    kit::PictureSaver saver;
    const engine::Color colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
    int written = 0;
    int superseded = 0;
    for (engine::Color c : colors)
        saver.Save(Snapshot(c), {{folder / "page.jpg", 100}}, [&](kit::SaveResult result) {
            written += result.IsWritten() ? 1 : 0;
            superseded += result.outcome == kit::SaveResult::Outcome::Superseded ? 1 : 0;
            EXPECT_TRUE(result.failures.empty());
        });
    saver.WaitIdle();
    engine.RunFrame();
    // How many of the five saves are overtaken depends on the worker's speed, so only the sum is
    // fixed. The last save has nothing after it to replace it, so at least one is written.
    EXPECT_EQ(saver.Written() + saver.Superseded(), 5);
    EXPECT_GE(saver.Written(), 1);
    EXPECT_EQ(written, saver.Written());
    EXPECT_EQ(superseded, saver.Superseded()) << "a superseded save says so rather than failing";
    auto last = engine::ImageCodec::LoadFile(folder / "page.jpg");
    ASSERT_TRUE(last);
    EXPECT_TRUE(kitfixtures::Is(*last, 10, 10, 0, 255, 255, 3));
}

// Unfinished files are told by a name that starts with a dot. The folder has to be readable, since
// the iterator throws otherwise.
bool Sealed(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".")) return false;
    return true;
}

// Each way a file cannot be written comes back as that file's failure with the system's reason;
// the other file of the same save is still written, and nothing half-written is left.
TEST_F(PictureSaverTest, AFileThatCannotBeWrittenComesBackWithItsReason) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder, const fs::path& target)> block;
        std::errc reason;
        bool needsPlainUser;
    };
    const Case cases[] = {
        {"a folder where the picture goes", [](const fs::path&, const fs::path& target) { fs::create_directories(target / "x"); },
         std::errc::is_a_directory, false},
        {"a read-only folder",
         [](const fs::path& folder, const fs::path&) {
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
         },
         std::errc::permission_denied, true},
        {"a size limit the picture does not fit",
         [](const fs::path&, const fs::path&) {
             ::signal(SIGXFSZ, SIG_IGN);
             // Going over the limit raises SIGXFSZ, which would end the process. With the signal
             // ignored, the write fails with an error instead. Only the soft limit goes down to
             // 4096 bytes, so the process can raise it again.
             const rlimit small{4096, RLIM_INFINITY};
             ::setrlimit(RLIMIT_FSIZE, &small);
         },
         std::errc::file_too_large, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The superuser writes into read-only folders anyway.
        if (c.needsPlainUser && ::geteuid() == 0) continue;
        engine::Engine engine{engine::EngineOptions{.virtualClock = true}};
        const fs::path small = folder / "small" / "icon.jpg";
        const fs::path big = folder / "big" / "page.jpg";
        fs::create_directories(small.parent_path());
        fs::create_directories(big.parent_path());
        c.block(big.parent_path(), big);
        std::optional<kit::SaveResult> result;
        {
            kit::PictureSaver saver;
            // The icon is tiny, so it goes in under the size limit too.
            saver.Save(Snapshot(engine::Color(1, 0, 0, 1)), {{big, 100}, {small, 10, 16, 12}},
                       [&](kit::SaveResult r) { result = std::move(r); });
            saver.WaitIdle();
            // The icon did get written, but a save with one failed file does not count as written.
            EXPECT_EQ(saver.Written(), 0);
        }
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        // Listing the folder and removing it both need the permissions back, so this comes before
        // Sealed and remove_all.
        fs::permissions(big.parent_path(), fs::perms::owner_all);
        engine.RunFrame();
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->IsFailed());
        ASSERT_EQ(result->failures.size(), 1u);
        EXPECT_EQ(result->failures[0].path, big);
        EXPECT_EQ(result->failures[0].error, std::make_error_code(c.reason)) << result->failures[0].error.message();
        EXPECT_EQ(result->FailureAt(small), nullptr);
        EXPECT_TRUE(engine::ImageCodec::LoadFile(small)) << "the other file is written";
        EXPECT_TRUE(Sealed(big.parent_path()));
        fs::remove_all(folder);
    }
}

// Runs `check` in a child process that has a 64 KB file system of its own mounted on `mountPoint`;
// none when this machine gives a process no mount namespace. The child's exit code comes back.
std::optional<int> InTinyFilesystem(const fs::path& mountPoint, const std::function<int()>& check) {
    fs::create_directories(mountPoint);
    // Read before the fork, because inside a new user namespace the ids read differently until the
    // maps are written.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    const pid_t pid = ::fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        // Only the superuser mounts without a user namespace of its own.
        const int flags = CLONE_NEWNS | (uid == 0 ? 0 : CLONE_NEWUSER);
        // 77 stands for "could not set this up", so check must not return it. _exit leaves without
        // running the parent's cleanup, such as the fixture's destructor, a second time.
        if (::unshare(flags) != 0) ::_exit(77);
        if (uid != 0) {
            // Without privileges the kernel accepts gid_map only after setgroups is denied. Each
            // map line covers one id: for user 1000, "0 1000 1" makes that user 0 inside. Each
            // stream is closed at the end of its statement, which sends the text out before the
            // mount.
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        }
        // Private first, so the little file system never shows outside this child.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(77);
        if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0) ::_exit(77);
        ::_exit(check());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 77) return std::nullopt;
    return WEXITSTATUS(status);
}

// A real full disk: the save says "no space", the last picture stays whole, and once there is
// room again the next save puts the newest picture there.
TEST_F(PictureSaverTest, AFullDiskKeepsTheLastPictureAndTheNextSaveWritesOnceThereIsRoom) {
    const fs::path disk = folder / "disk";
    const fs::path page = disk / "page.jpg";
    const fs::path filler = disk / "filler";
    const kit::PictureSnapshot red = Snapshot(engine::Color(1, 0, 0, 1));
    const kit::PictureSnapshot blue = Snapshot(engine::Color(0, 0, 1, 1));
    // The child cannot report through the test macros, because its failures would stay in its own
    // copy of the process. So each step returns its own number, and 0 means that all of them
    // passed.
    const auto outcome = InTinyFilesystem(disk, [&]() -> int {
        const std::vector<kit::SaveTarget> small{{page, 10, 32, 24}};
        if (!kit::PictureSaver::WriteNow(red, small).IsWritten()) return 1;
        {
            std::ofstream fill(filler, std::ios::binary);
            // Blocks go in until one fails. The flush pushes each block to the file system, so
            // running out of space shows in the stream and ends the loop.
            const std::string block(4096, 'x');
            while (fill.write(block.data(), block.size())) fill.flush();
        }
        const kit::SaveResult full = kit::PictureSaver::WriteNow(blue, small);
        if (!full.IsFailed() || full.failures.size() != 1) return 2;
        if (full.failures[0].error != std::make_error_code(std::errc::no_space_on_device)) return 3;
        // The failed save must not have touched the old file: pixel 4, 4 is still red, not blue or
        // cut off.
        auto kept = engine::ImageCodec::LoadFile(page);
        if (!kept || !kitfixtures::Is(*kept, 4, 4, 255, 0, 0, 12)) return 4;
        if (!Sealed(disk)) return 5;
        fs::remove(filler);
        if (!kit::PictureSaver::WriteNow(blue, small).IsWritten()) return 6;
        auto newest = engine::ImageCodec::LoadFile(page);
        if (!newest || !kitfixtures::Is(*newest, 4, 4, 0, 0, 255, 12)) return 7;
        return 0;
    });
    if (!outcome) GTEST_SKIP() << "no mount namespace for a small file system here";
    EXPECT_EQ(*outcome, 0) << "the step of the child that went wrong";
}

}  // namespace
