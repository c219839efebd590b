/*
 * Builds area maps from the split page of the fixtures, either from its coloured region image or
 * from its outline alone, and checks which area each pixel belongs to. Id 0 stands for no area.
 * The last argument of the builders decides whether line pixels are shared out: with 0 they stay
 * without an area, while the default of BuildRegionMap gives them to their neighbours.
 */
#include <gtest/gtest.h>

#include "kit/RegionMap.hpp"
#include "tests/kit/KitFixtures.hpp"

namespace {

TEST(RegionMapTest, EveryColourIsOneAreaAndTheLinesGoHalfToEachSide) {
    auto region = kitfixtures::SplitRegion();
    const kit::RegionMap unclaimed = kit::BuildRegionMap(*region, 32, 16, 0);
    EXPECT_EQ(unclaimed.RegionCount(), 2);
    EXPECT_EQ(unclaimed.At(15, 4), 0u);
    const std::uint32_t a = unclaimed.At(0, 0);
    const std::uint32_t b = unclaimed.At(31, 0);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);

    const kit::RegionMap map = kit::BuildRegionMap(*region, 32, 16);
    EXPECT_EQ(map.At(15, 4), map.At(0, 0)) << "the left half of the line goes to the left area";
    EXPECT_EQ(map.At(16, 4), map.At(31, 0));
    int left = 0;
    for (const auto& s : map.Spans(map.At(0, 0))) left += s.x1 - s.x0;
    // The 15 red columns and the nearer of the two line columns, over 16 rows.
    EXPECT_EQ(left, 16 * 16);
    EXPECT_EQ(map.Bounds(map.At(0, 0)), (engine::RectInt{0, 0, 16, 16}));
}

TEST(RegionMapTest, ARegionImageOfAnotherSizeIsSampledToThePage) {
    auto region = kitfixtures::SplitRegion();
    const kit::RegionMap map = kit::BuildRegionMap(*region, 64, 32, 0);
    EXPECT_EQ(map.RegionCount(), 2);
    // The page is twice the image's size, so page column 30 reads image column 15, which is on the
    // line.
    EXPECT_EQ(map.At(30, 10), 0u);
    EXPECT_NE(map.At(10, 10), map.At(50, 10));
}

TEST(RegionMapTest, AnOutlineAloneBoundsTheAreas) {
    auto outline = kitfixtures::SplitOutline();
    const kit::RegionMap map = kit::BuildRegionMapFromOutline(*outline, 32, 16, 128, 0);
    EXPECT_EQ(map.RegionCount(), 2);
    EXPECT_NE(map.At(3, 3), map.At(30, 3));
    EXPECT_EQ(map.At(3, 3), map.At(14, 15));
}

TEST(RegionMapTest, ATouchOnALinePicksTheNearestArea) {
    const kit::RegionMap map = kit::BuildRegionMap(*kitfixtures::SplitRegion(), 32, 16, 0);
    struct Case {
        // From x 15 the left area is one step away and the right one two; from x 16 it is the
        // other way round. A reach of 0 looks at the touched pixel alone, so 14 finds its own area
        // and 15 finds none.
        int x, reach;
        bool left, none;
    } cases[] = {{15, 2, true, false}, {16, 2, false, false}, {14, 0, true, false}, {15, 0, false, true}};
    for (const Case& c : cases) {
        const std::uint32_t id = map.RegionNear(c.x, 5, c.reach);
        if (c.none)
            EXPECT_EQ(id, 0u);
        else
            EXPECT_EQ(id, c.left ? map.At(0, 0) : map.At(31, 0)) << c.x;
    }
}

}  // namespace
