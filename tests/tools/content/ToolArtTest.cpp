/*
 * Draws the tool art into a temporary folder and compares each picture byte for byte with its
 * shipped copy, kind by kind. Decoding each picture as well guards against sheets that match but
 * are nearly empty.
 */
#include "tools/content/ToolArt.hpp"

#include <gtest/gtest.h>

#include "tests/tools/content/AuthoringSupport.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/graphics/ImageCodec.hpp"

namespace wobblo::content {
namespace {

namespace fs = std::filesystem;

// The shipped art of the colouring screen is exactly what the drawer makes, and every picture is
// drawn (not an empty sheet).
TEST(ToolArt, TheShippedArtIsWhatTheDrawerMakes) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("wobblo-tool-art-" + std::to_string(getpid()));
    ASSERT_FALSE(WriteToolArt(folder).has_value());
    for (const char* kind : {"glyphs", "textures", "patterns", "stamps"}) {
        const fs::path shipped = fs::path(WOBBLO_ASSETS) / kind;
        std::size_t drawn = 0;
        for (const auto& entry : fs::directory_iterator(folder / kind)) {
            ++drawn;
            EXPECT_EQ(testing::ReadFile(entry.path()), testing::ReadFile(shipped / entry.path().filename()))
                << kind << "/" << entry.path().filename() << " differs: run `wobblo-content tool-art assets`";
            auto picture = engine::ImageCodec::LoadFile(entry.path());
            ASSERT_TRUE(picture);
            int opaque = 0;
            // Pixels take four bytes with alpha last, so the walk starts at 3 and steps by 4.
            for (std::size_t i = 3; i < picture->Pixels().size(); i += 4) opaque += picture->Pixels()[i] > 128 ? 1 : 0;
            // Over a twentieth must be mostly opaque: 204 pixels for a 64x64 picture.
            EXPECT_GT(opaque, picture->GetWidth() * picture->GetHeight() / 20) << entry.path().filename();
        }
        // Equal counts catch shipped files that the drawer no longer makes, which the loop would
        // not visit.
        EXPECT_EQ(drawn, static_cast<std::size_t>(std::distance(fs::directory_iterator(shipped), fs::directory_iterator())))
            << kind;
        EXPECT_GE(drawn, 4u) << kind;
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace wobblo::content
