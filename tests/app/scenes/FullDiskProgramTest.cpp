#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "app/parent/ParentalLockSystem.hpp"
#include "app/scenes/ScriptRunFixture.hpp"

namespace wobblo {
namespace {

namespace fs = std::filesystem;

// The whole program on a data folder that is a small file system of its own (a mount namespace
// through unshare, so no root is needed and nothing shows outside the test): a first visit
// colours a page, then the disk is filled to the last byte and a second visit paints on.
class FullDiskProgramTest : public testsupport::ScriptRunTest {
protected:
    static constexpr unsigned kGateSeed = 11;

    static bool CanMount() { return std::system("unshare -rm sh -c 'mount -t tmpfs -o size=64k tmpfs /mnt' 2>/dev/null") == 0; }

    static std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }
};

TEST_F(FullDiskProgramTest, PaintingOnAFullDiskIsToldKeptForTheNextOpeningAndExplainedToTheGrownUps) {
    if (!CanMount()) GTEST_SKIP() << "no mount namespace for a small file system here";
    const fs::path data = folder / "data";
    fs::create_directories(data);
    const fs::path visit = WriteScript("saving-visit.txt");
    const fs::path full = WriteGateScript("saving-full-disk.txt", kGateSeed);
    const std::string program = Quoted(WOBBLO_PROGRAM) + " --headless --virtual-clock --data-dir " + Quoted(data);
    // The second visit starts offline: the stored catalogue and pictures are all it needs, and a
    // full disk cannot take a new download anyway.
    const std::string steps = "mount -t tmpfs -o size=48m tmpfs " + Quoted(data) + " || exit 20\n" + program +
                              " --script " + Quoted(visit) + " >" + Quoted(folder / "visit.log") + " 2>&1 || exit 21\n" +
                              "head -c 100M /dev/zero >" + Quoted(data / "filler") + " 2>/dev/null\n" + program +
                              " --offline --set gate_seed=" + std::to_string(kGateSeed) + " --script " + Quoted(full) +
                              " >" + Quoted(folder / "full.log") + " 2>&1 || exit 22\n";
    std::ofstream(folder / "steps.sh") << steps;
    const int status = std::system(("unshare -rm sh " + Quoted(folder / "steps.sh")).c_str());
    ASSERT_TRUE(WIFEXITED(status));
    std::stringstream log;
    log << std::ifstream(folder / "full.log").rdbuf();
    ASSERT_EQ(WEXITSTATUS(status), 0) << log.str();
    EXPECT_NE(log.str().find("No space left on device"), std::string::npos) << "the disk really was full";

    auto told = Shot("told.png"), reopened = Shot("reopened.png"), settings = Shot("settings.png");
    ASSERT_TRUE(told && reopened && settings);
    const engine::Color yellow = engine::Color::FromHex(0xFFD600);
    EXPECT_TRUE(Near(At(*told, 1000, 500), yellow)) << "the face is filled on the screen";
    EXPECT_TRUE(Near(At(*reopened, 874, 844), yellow)) << "the belly from the first visit";
    EXPECT_TRUE(Near(At(*reopened, 1000, 500), yellow)) << "the face painted on the full disk comes back";
    EXPECT_TRUE(Near(At(*reopened, 497, 365), yellow)) << "and the heart";
}

TEST_F(FullDiskProgramTest, AGalleryCopyOnAFullPicturesFolderIsToldAsNotSaved) {
    if (!CanMount()) GTEST_SKIP() << "no mount namespace for a small file system here";
    const fs::path home = folder / "home";
    fs::create_directories(home / "Pictures");
    fs::create_directories(folder / "data");
    const fs::path script = WriteScript("saving-gallery-full.txt");
    // The album exists, so the gallery says yes; then there is no room for the picture.
    const std::string steps = "mount -t tmpfs -o size=64k tmpfs " + Quoted(home / "Pictures") + " || exit 20\n" +
                              "mkdir " + Quoted(home / "Pictures" / "Wobblo") + " || exit 21\n" + "head -c 1M /dev/zero >" +
                              Quoted(home / "Pictures" / "filler") + " 2>/dev/null\n" + "HOME=" + Quoted(home) +
                              " XDG_CONFIG_HOME=" + Quoted(home / ".config") + " " + Quoted(WOBBLO_PROGRAM) +
                              " --headless --virtual-clock --data-dir " + Quoted(folder / "data") + " --script " +
                              Quoted(script) + " >" + Quoted(folder / "gallery.log") + " 2>&1 || exit 22\n";
    std::ofstream(folder / "steps.sh") << steps;
    const int status = std::system(("unshare -rm sh " + Quoted(folder / "steps.sh")).c_str());
    ASSERT_TRUE(WIFEXITED(status));
    std::stringstream log;
    log << std::ifstream(folder / "gallery.log").rdbuf();
    ASSERT_EQ(WEXITSTATUS(status), 0) << log.str();
    EXPECT_NE(log.str().find("No space left on device"), std::string::npos) << "the pictures folder really was full";
}

}  // namespace
}  // namespace wobblo
