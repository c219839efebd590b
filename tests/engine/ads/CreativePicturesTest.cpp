/*
 * Checks that decoding picture bytes gives one shared texture per distinct content for as long as
 * somebody holds it, and that unreadable bytes give none. Png encodes small real pictures from a
 * seed, so calling it twice with one seed stands for loading the same file twice. The tests start
 * a decode, wait for its result and compare the pointers that come back.
 */
#include "engine/ads/CreativePictures.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/ImageCodec.hpp"

namespace {

using engine::CreativePictures;
using engine::Texture;

// The seed moves every byte by 29, modulo 256: the pixels of seed 1 start at 29 and those of seed
// 2 at 58, at the same size.
std::vector<std::uint8_t> Png(int seed) {
    Texture texture(9, 5);
    for (std::size_t i = 0; i < texture.Pixels().size(); ++i)
        texture.Pixels()[i] = static_cast<std::uint8_t>(i * 11 + seed * 29);
    return engine::ImageCodec::EncodePng(texture).value();
}

TEST(CreativePicturesTest, EqualBytesShareOnePictureWhileItIsHeld) {
    // Two ads loading at once share the decode; a third, after the first was taken, shares its picture.
    auto first = CreativePictures::Decode(Png(1));
    auto second = CreativePictures::Decode(Png(1));
    const auto picture = first.Wait();
    ASSERT_TRUE(picture);
    EXPECT_EQ(second.Wait(), picture);
    EXPECT_EQ(CreativePictures::Decode(Png(1)).Wait(), picture);

    const auto other = CreativePictures::Decode(Png(2)).Wait();
    ASSERT_TRUE(other);
    EXPECT_NE(other, picture) << "different bytes get a picture of their own";
    EXPECT_NE(other->Pixels(), picture->Pixels());
}

TEST(CreativePicturesTest, APictureNobodyHoldsIsDecodedAgainNotKept) {
    // The shared pointer from Wait is a temporary that dies with this statement, so only the weak
    // reference is left to see whether something else still owns the texture.
    std::weak_ptr<Texture> gone = CreativePictures::Decode(Png(3)).Wait();
    EXPECT_TRUE(gone.expired()) << "the cache must not keep a picture alive";
    const auto again = CreativePictures::Decode(Png(3)).Wait();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Pixels(), engine::ImageCodec::Decode(Png(3))->Pixels());
}

TEST(CreativePicturesTest, BytesThatAreNoPictureGiveNone) {
    const std::vector<std::uint8_t> junk{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    EXPECT_FALSE(CreativePictures::Decode(junk).Wait());
    EXPECT_FALSE(CreativePictures::Decode(junk).Wait()) << "a failed decode is not remembered as a picture";
}

}  // namespace
