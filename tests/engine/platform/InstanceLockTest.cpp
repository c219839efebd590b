/*
 * Checks that a lock file admits one holder at a time, that it records the holder's process id,
 * and that a lock held elsewhere is told apart from a file that cannot be opened. The fixture
 * gives each test a scratch folder of its own and removes it in its destructor, so no lock file is
 * left for the next test.
 */
#include "engine/platform/InstanceLock.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using engine::InstanceLock;

class InstanceLockTest : public testing::Test {
protected:
    InstanceLockTest() {
        std::string pattern = (fs::temp_directory_path() / "wobblo-lock-XXXXXX").string();
        _folder = testsupport::MakeScratchFolder(pattern);
    }
    ~InstanceLockTest() override { fs::remove_all(_folder); }
    fs::path _folder;
};

TEST_F(InstanceLockTest, OneHolderAtATimeAndTheNextOnceItIsGone) {
    const fs::path file = _folder / "app.lock";
    auto first = InstanceLock::TryAcquire(file);
    ASSERT_TRUE(first.lock) << first.error;
    std::stringstream written;
    written << std::ifstream(file).rdbuf();
    EXPECT_EQ(written.str(), std::to_string(::getpid()) + "\n");

    // Each attempt opens the file anew, so even a second attempt of the same process is refused.
    auto second = InstanceLock::TryAcquire(file);
    EXPECT_FALSE(second.lock);
    EXPECT_TRUE(second.heldElsewhere);
    EXPECT_EQ(second.holder, ::getpid());
    EXPECT_TRUE(second.error.empty());

    // Resetting the first lock must come before the third attempt, which would otherwise be
    // refused just as the second was.
    first.lock.reset();
    auto third = InstanceLock::TryAcquire(file);
    EXPECT_TRUE(third.lock) << "a released lock is free at once";
}

TEST_F(InstanceLockTest, AFileThatCannotBeOpenedIsAnErrorNotAHolder) {
    auto attempt = InstanceLock::TryAcquire(_folder / "missing-folder" / "app.lock");
    EXPECT_FALSE(attempt.lock);
    EXPECT_FALSE(attempt.heldElsewhere);
    EXPECT_NE(attempt.error.find("cannot open"), std::string::npos) << attempt.error;
}

}  // namespace
