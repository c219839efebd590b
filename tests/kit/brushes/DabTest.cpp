/*
 * Stamps dabs and pictures onto small white textures and reads single pixels back. A dab is given
 * by centre, radius, a third value kept at 1 here, and opacity. The StrokeMask passed to each
 * StampDab remembers what the current stroke has already covered, so it must match the texture's
 * size and be reset between strokes. InterpolateDabs places the dab centres along a pointer move.
 */
#include <gtest/gtest.h>

#include "kit/brushes/Dab.hpp"
#include "tests/kit/KitFixtures.hpp"

namespace {

using kitfixtures::Is;

engine::Texture White(int w, int h) {
    engine::Texture t(w, h);
    t.Fill(engine::Color::White());
    return t;
}

TEST(DabTest, AHardDabIsSolidInsideAntiAliasedAtTheRimAndCleanOutside) {
    engine::Texture t = White(32, 32);
    kit::StrokeMask mask(32, 32);
    kit::PaintSource red;
    red.rgba[0] = 255, red.rgba[1] = 0, red.rgba[2] = 0;
    const auto box = kit::StampDab(t, mask, {{16, 16}, 6, 1, 1}, red);
    EXPECT_FALSE(box.IsEmpty());
    EXPECT_TRUE(Is(t, 16, 16, 255, 0, 0, 0));
    EXPECT_TRUE(Is(t, 12, 16, 255, 0, 0, 0));
    EXPECT_TRUE(Is(t, 16, 24, 255, 255, 255, 0)) << "past the rim";
    EXPECT_TRUE(Is(t, 3, 3, 255, 255, 255, 0));
    // A pixel the rim crosses is between white and red.
    const std::uint8_t* rim = t.PixelAt(20, 20);
    EXPECT_GT(rim[1], 20);
    EXPECT_LT(rim[1], 235);
}

TEST(DabTest, OverlappingDabsOfAStrokeDoNotDarkenTheirOverlap) {
    engine::Texture t = White(40, 20);
    kit::StrokeMask mask(40, 20);
    kit::PaintSource grey;
    grey.rgba[0] = grey.rgba[1] = grey.rgba[2] = 0;
    // All three dabs reach x 16. Laid on separately they would take white to 128, 64 and then 32.
    for (float x : {14.0f, 16.0f, 18.0f}) kit::StampDab(t, mask, {{x, 10}, 6, 1, 0.5f}, grey);
    // Half opacity of black over white, once, wherever the dabs overlap.
    EXPECT_TRUE(Is(t, 16, 10, 128, 128, 128, 2));
    EXPECT_TRUE(Is(t, 10, 10, 128, 128, 128, 2));
    // Without the reset the next dab would count as part of the same stroke and leave the 128 as
    // it is.
    mask.Reset();
    kit::StampDab(t, mask, {{16, 10}, 6, 1, 0.5f}, grey);
    EXPECT_TRUE(Is(t, 16, 10, 64, 64, 64, 2)) << "a new stroke lays over the last one";
}

TEST(DabTest, ADabKeepsToItsArea) {
    const kit::RegionMap map = kit::BuildRegionMap(*kitfixtures::SplitRegion(), 32, 16, 0);
    engine::Texture t = White(32, 16);
    kit::StrokeMask mask(32, 16);
    kit::PaintSource blue;
    blue.rgba[0] = 0, blue.rgba[1] = 0, blue.rgba[2] = 255;
    // The dab reaches from about x 8 to 22, across the line. The line has no area in this map, so
    // it stays white as well.
    kit::StampDab(t, mask, {{15, 8}, 7, 1, 1}, blue, {&map, map.At(0, 0)});
    EXPECT_TRUE(Is(t, 12, 8, 0, 0, 255, 0));
    for (int x = 15; x < 32; ++x) EXPECT_TRUE(Is(t, x, 8, 255, 255, 255, 0)) << x;
}

TEST(DabTest, DabsAreEvenlySpacedWhateverThePointerSpeed) {
    // One fast move of 100 pixels and fifty slow moves of 2 give the same dabs.
    float carry = 0;
    const auto fast = kit::InterpolateDabs({0, 0}, {100, 0}, 5, carry);
    std::vector<engine::Vector2> slow;
    carry = 0;
    for (int i = 0; i < 50; ++i) {
        auto part = kit::InterpolateDabs({i * 2.0f, 0}, {i * 2.0f + 2, 0}, 5, carry);
        slow.insert(slow.end(), part.begin(), part.end());
    }
    // Dabs at 5, 10 and so on up to 100; the starting point gets none.
    ASSERT_EQ(fast.size(), 20u);
    ASSERT_EQ(slow.size(), fast.size());
    for (std::size_t i = 0; i < fast.size(); ++i) EXPECT_NEAR(slow[i].x, fast[i].x, 1e-3) << i;
    EXPECT_NEAR(fast[0].x, 5, 1e-4);
}

TEST(DabTest, AStampPrintsThePictureScaledAroundThePoint) {
    engine::Texture stamp(2, 2);
    stamp.SetPixel(0, 0, engine::Color(0, 1, 0, 1));
    stamp.SetPixel(1, 1, engine::Color(0, 1, 0, 1));
    engine::Texture t = White(20, 20);
    const std::uint8_t tint[4] = {255, 255, 255, 255};
    // At a size of 8 around (10, 10) the picture covers 6 to 13 both ways, so each of its pixels
    // becomes a 4 by 4 block. (12, 7) falls in the block of (1, 0), which was never set.
    kit::StampImage(t, stamp, {10, 10}, 8, tint);
    EXPECT_TRUE(Is(t, 7, 7, 0, 255, 0, 0));
    EXPECT_TRUE(Is(t, 12, 12, 0, 255, 0, 0));
    EXPECT_TRUE(Is(t, 12, 7, 255, 255, 255, 0)) << "a transparent part leaves the page";
    EXPECT_TRUE(Is(t, 15, 15, 255, 255, 255, 0));
}

}  // namespace
