#include "tools/content/AppIcons.hpp"

#include <gtest/gtest.h>

#include "tests/tools/content/AuthoringSupport.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace wobblo::content {
namespace {

namespace fs = std::filesystem;

// The shipped icons are exactly what the drawer makes, so a change to a drawing cannot ship with
// stale pictures.
TEST(AppIcons, TheShippedIconsAreWhatTheDrawerMakes) {
    const fs::path folder = fs::temp_directory_path() / ("wobblo-icons-" + std::to_string(getpid()));
    ASSERT_FALSE(WriteAppIcons(folder).has_value());
    const fs::path shipped = fs::path(WOBBLO_ASSETS) / "icons";
    std::size_t drawn = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        ++drawn;
        EXPECT_EQ(testing::ReadFile(entry.path()), testing::ReadFile(shipped / entry.path().filename()))
            << entry.path().filename() << " differs: run `wobblo-content icons assets/icons`";
    }
    // The program's own icon lies in a folder of its own, checked below.
    std::size_t shippedFiles = 0;
    for (const auto& entry : fs::directory_iterator(shipped)) shippedFiles += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(drawn, shippedFiles);
    fs::remove_all(folder);
}

TEST(AppIcons, TheProgramIconShipsInEveryDesktopSizeAsDrawn) {
    const fs::path folder = fs::temp_directory_path() / ("wobblo-program-icons-" + std::to_string(getpid()));
    ASSERT_FALSE(WriteProgramIcons(folder).has_value());
    for (int size : kProgramIconSizes) {
        const std::string name = "wobblo-" + std::to_string(size) + ".png";
        EXPECT_EQ(testing::ReadFile(folder / name), testing::ReadFile(fs::path(WOBBLO_ASSETS) / "icons" / "program" / name))
            << name << " differs: run `wobblo-content icons assets/icons`";
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace wobblo::content
