/*
 * Checks how a texture records what changed, as a version number and a rectangle that grows until
 * ClearDirty, and how Fill writes its colour.
 */
#include <gtest/gtest.h>

#include "engine/graphics/Texture.hpp"

using namespace engine;

namespace {

TEST(TextureDirtyRect, ChangesAddUpUntilTheUploaderClearsThem) {
    Texture texture(100, 50);
    texture.ClearDirty();
    const auto uploaded = texture.GetVersion();
    texture.MarkChanged(RectInt{10, 10, 5, 5});
    texture.MarkChanged(RectInt{30, 2, 4, 4});
    // The smallest rectangle around both: x from 10 to 34 and y from 2 to 15, hence 24 by 13.
    EXPECT_EQ(texture.DirtyRectSince(uploaded), (RectInt{10, 2, 24, 13}));
    EXPECT_EQ(texture.DirtyRectSince(uploaded - 1), std::nullopt) << "an older copy needs everything";

    texture.ClearDirty();
    texture.MarkChanged(RectInt{90, 40, 50, 50});
    // Two marks have raised the version by 2 since the first upload. The rectangle would reach x =
    // 140 and is cut at 100, leaving 10.
    EXPECT_EQ(texture.DirtyRectSince(uploaded + 2), (RectInt{90, 40, 10, 10})) << "clipped to the picture";
    texture.MarkChanged();
    EXPECT_EQ(texture.DirtyRectSince(uploaded + 2), (RectInt{0, 0, 100, 50}));
}

TEST(TextureFill, EveryPixelTakesTheColorInItsChannelOrder) {
    Texture texture(3, 2);
    texture.ClearDirty();
    const auto before = texture.GetVersion();
    texture.Fill(Color::FromHex(0x102030u));
    for (std::size_t i = 0; i < texture.Pixels().size(); i += 4) {
        EXPECT_EQ(texture.Pixels()[i], 0x10);
        EXPECT_EQ(texture.Pixels()[i + 1], 0x20);
        EXPECT_EQ(texture.Pixels()[i + 2], 0x30);
        EXPECT_EQ(texture.Pixels()[i + 3], 0xFF);
    }
    EXPECT_EQ(texture.DirtyRectSince(before), (RectInt{0, 0, 3, 2}));
}

}  // namespace
