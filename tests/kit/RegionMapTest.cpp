/*
 * Builds region maps from the split page, either from its region image or from its outline alone,
 * and checks which area id each pixel gets. Id 0 means no area, which is what line pixels have
 * until they are shared out. Ids are compared with each other, since their values are not fixed.
 */
#include <gtest/gtest.h>

#include "kit/RegionMap.hpp"
#include "tests/kit/KitFixtures.hpp"

namespace {

TEST(RegionMapTest, EveryColorIsOneAreaAndTheLinesGoHalfToEachSide) {
    auto region = kitfixtures::SplitRegion();
    // The final 0 turns off the sharing of line pixels, so x 15 keeps id 0. Without that argument,
    // as further down, each half of the line joins its neighbour.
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
    // Spans end before x1, so their lengths add up to the pixel count: columns 0 to 15 over 16
    // rows.
    EXPECT_EQ(left, 16 * 16);
    EXPECT_EQ(map.Bounds(map.At(0, 0)), (engine::RectInt{0, 0, 16, 16}));
}

TEST(RegionMapTest, ARegionImageOfAnotherSizeIsSampledToThePage) {
    auto region = kitfixtures::SplitRegion();
    const kit::RegionMap map = kit::BuildRegionMap(*region, 64, 32, 0);
    EXPECT_EQ(map.RegionCount(), 2);
    // At twice the size the line covers x 30 to 33, and x 30 is sampled from column 15.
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
        // From x 15 the left area is one pixel away, from x 16 the right one. With reach 0 only
        // the touched pixel counts: 14 lies in an area, 15 does not.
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

// The map a page prepares ahead is the map the canvas would have built, and only for that size.
TEST(RegionMapTest, APreparedMapIsTheOneBuiltNowAndOnlyForItsSize) {
    struct Case {
        const char* name;
        bool withRegion;
        int width, height;
    };
    for (const Case& c : {Case{"region picture", true, 32, 16}, Case{"outline alone", false, 32, 16},
                          Case{"outline of another size", false, 64, 32}}) {
        SCOPED_TRACE(c.name);
        kitfixtures::MemoryPage page;
        page.outline = kitfixtures::SplitOutline();
        if (c.withRegion) page.region = kitfixtures::SplitRegion();
        page.PrepareRegions(c.width, c.height);
        kit::RegionMap prepared = page.TakeRegions(c.width, c.height);
        kit::RegionMap now = page.TakeRegions(c.width, c.height);
        EXPECT_EQ(prepared.GetWidth(), c.width);
        EXPECT_EQ(prepared.RegionCount(), 2);
        EXPECT_EQ(prepared.Ids(), now.Ids());

        page.PrepareRegions(c.width, c.height);
        // The prepared map has half this width, so handing it out would show in GetWidth.
        kit::RegionMap other = page.TakeRegions(c.width * 2, c.height * 2);
        EXPECT_EQ(other.GetWidth(), c.width * 2) << "a map prepared for another size is not taken";
        EXPECT_EQ(other.RegionCount(), 2);
    }
}

}  // namespace
