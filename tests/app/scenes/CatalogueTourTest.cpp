#include <gtest/gtest.h>

#include "app/scenes/ScriptRunFixture.hpp"

namespace {

// The whole program on the bundled sample content, served by its own loopback server on the
// real clock, long after the sample was drawn: New still has its newest pages.
using CatalogueTourTest = testsupport::ScriptRunTest;

TEST_F(CatalogueTourTest, ACategoryAFavouriteTheFiltersAndASearchShowTheirPages) {
    // The script checks which titles each view shows; its last line is the search for "ocea".
    ASSERT_EQ(Run(WriteScript("catalogue-tour.txt"), "Splash", {"--virtual-clock", "--set", "sample_content_port=0"}), 0);

    // Kitty Cat's heart: an outline on white before the tap, filled coral after it.
    auto before = Shot("animals.png");
    auto after = Shot("favourite.png");
    ASSERT_TRUE(before && after);
    const engine::Color coral = engine::Color::FromHex(0xFF7A6B);
    EXPECT_TRUE(Near(At(*before, 844, 530), engine::Color::White()));
    EXPECT_TRUE(Near(At(*after, 844, 530), coral));
}

}  // namespace
