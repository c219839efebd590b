#include "tools/content/AppIcons.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace wobblo::content {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shipped icons are exactly what the drawer makes, so a change to a drawing cannot ship with
// stale pictures.
TEST(AppIcons, TheShippedIconsAreWhatTheDrawerMakes) {
    const fs::path folder = fs::temp_directory_path() / ("wobblo-icons-" + std::to_string(getpid()));
    ASSERT_FALSE(WriteAppIcons(folder).has_value());
    const fs::path shipped = fs::path(WOBBLO_ASSETS) / "icons";
    std::size_t drawn = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        ++drawn;
        EXPECT_EQ(Bytes(entry.path()), Bytes(shipped / entry.path().filename()))
            << entry.path().filename() << " differs: run `wobblo-content icons assets/icons`";
    }
    EXPECT_EQ(drawn, static_cast<std::size_t>(std::distance(fs::directory_iterator(shipped), fs::directory_iterator())));
    fs::remove_all(folder);
}

}  // namespace
}  // namespace wobblo::content
