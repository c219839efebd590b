/*
 * Checks the generated sprites by reading the alpha and colour of single texture pixels: rounded
 * rectangles with and without outline, circles and shadows. Most expectations follow from a scale
 * of 2 pixels a unit and a one-pixel transparent padding. A further test compares sprite pointers
 * to show that equal requests share one object.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "engine/graphics/Shapes.hpp"

using namespace engine;

namespace {

int Alpha(const Texture& t, int x, int y) { return t.PixelAt(x, y)[3]; }

TEST(ShapesRoundedRect, IsASmoothNineSliceShape) {
    auto sprite = Shapes::RoundedRect(10);
    const Texture& t = *sprite->GetTexture();
    const int side = t.GetWidth();
    EXPECT_EQ(sprite->GetBorder().left, 22) << "the corner at 2 pixels a unit and the padding, in whole units";
    // The radius of 10 gives 20 pixels, the padding makes 21, and rounding up to whole units gives
    // the border of 22; two borders and 2 pixels between them make 46.
    EXPECT_EQ(side, 46);
    EXPECT_EQ(Alpha(t, 1, 1), 0) << "the corner is cut away";
    EXPECT_EQ(Alpha(t, side / 2, side / 2), 255);
    EXPECT_EQ(Alpha(t, side / 2, 0), 0) << "padding";
    EXPECT_EQ(Alpha(t, side / 2, 1), 255) << "a straight edge";

    // The arc of a corner is soft: a pixel or so along it is neither empty nor full.
    int soft = 0;
    // 21 pixels are the padding and the 20-pixel arc, so the loop stays within one corner. Each
    // comparison adds 0 or 1.
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) soft += Alpha(t, x, y) > 0 && Alpha(t, x, y) < 255;
    EXPECT_GT(soft, 20);
    EXPECT_EQ(t.PixelAt(1, 1)[0], 255) << "transparent pixels keep the fill colour, no dark fringe";
}

TEST(ShapesRoundedRect, OutlineSurroundsTheFill) {
    auto sprite = Shapes::RoundedRect(8, 3, Color::FromHex(0x204080), Color::White());
    const Texture& t = *sprite->GetTexture();
    const int mid = t.GetHeight() / 2;
    // The outline of 3 units covers 6 pixels after the padding, columns 1 to 6, so column 3 lies
    // well inside it.
    const std::uint8_t* edge = t.PixelAt(3, mid);
    EXPECT_EQ(edge[0], 0x20);
    EXPECT_EQ(edge[2], 0x80);
    const std::uint8_t* inside = t.PixelAt(t.GetWidth() / 2, mid);
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[3], 255);
}

TEST(ShapesCache, EqualRequestsShareOneSprite) {
    // These compare the pointers, so two sprites with equal pixels but separate objects would
    // fail.
    EXPECT_EQ(Shapes::RoundedRect(12), Shapes::RoundedRect(12));
    EXPECT_NE(Shapes::RoundedRect(12), Shapes::RoundedRect(12, 2));
    EXPECT_EQ(Shapes::Circle(40), Shapes::Circle(40));
    EXPECT_EQ(Shapes::Shadow(10, 6), Shapes::Shadow(10, 6));
}

TEST(ShapesCircle, CoversTheAreaOfItsDisc) {
    auto sprite = Shapes::Circle(50);
    const Texture& t = *sprite->GetTexture();
    double covered = 0;
    for (int y = 0; y < t.GetHeight(); ++y)
        for (int x = 0; x < t.GetWidth(); ++x) covered += Alpha(t, x, y) / 255.0;
    // At 2 pixels a unit the radius is 50 and the area about 7854. The tolerance of 50 pixels is
    // roughly a sixth of a pixel for each pixel of the circumference.
    const double radius = 50 * Shapes::kPixelsPerUnit / 2;
    EXPECT_NEAR(covered, std::numbers::pi * radius * radius, radius);
}

TEST(ShapesShadow, FadesFromInsideToTheEdge) {
    auto sprite = Shapes::Shadow(10, 8);
    const Texture& t = *sprite->GetTexture();
    const int mid = t.GetHeight() / 2;
    EXPECT_EQ(Alpha(t, 0, mid), 0);
    EXPECT_EQ(Alpha(t, t.GetWidth() / 2, mid), 255);
    // Starting below zero lets the first column pass; after that alpha may stay level or rise
    // towards the middle, but not drop.
    int previous = -1;
    for (int x = 0; x < t.GetWidth() / 2; ++x) {
        EXPECT_GE(Alpha(t, x, mid), previous);
        previous = Alpha(t, x, mid);
    }
}

}  // namespace
