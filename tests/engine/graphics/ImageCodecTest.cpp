/*
 * Checks the image codec by round trips through memory and through a file: PNG must give back the
 * exact pixels, JPEG may lose colour but loses less at a higher quality, and damaged input must
 * give null. The pictures come from one gradient helper, and the failure cases cut, scramble or
 * patch its encoded bytes. Some helpers dereference the encoder's result directly, so they rely on
 * encoding to succeed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/graphics/ImageCodec.hpp"

using namespace engine;

namespace {

// A picture with every channel varying, so that a swapped channel or a flipped row shows.
std::shared_ptr<Texture> Gradient(int width, int height) {
    auto texture = std::make_shared<Texture>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = texture->PixelAt(x, y);
            // Scaled so that the last column reaches 255: at width 37, x = 36 gives 36 * 255 / 36.
            // Both sides must be at least 2, since a side of 1 would divide by zero.
            p[0] = static_cast<std::uint8_t>(x * 255 / (width - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (height - 1));
            p[2] = static_cast<std::uint8_t>((x + y) * 4);
            // Alpha falls from 255 in the top row to 155 in the bottom one, so lost transparency
            // shows too.
            p[3] = static_cast<std::uint8_t>(255 - y * 100 / (height - 1));
        }
    }
    return texture;
}

double MeanColorError(const Texture& a, const Texture& b) {
    double sum = 0;
    // Every fourth byte is alpha and is skipped, which is why the sum is divided by three quarters
    // of the byte count.
    for (std::size_t i = 0; i < a.Pixels().size(); ++i)
        if (i % 4 != 3) sum += std::abs(a.Pixels()[i] - b.Pixels()[i]);
    return sum / (a.Pixels().size() * 3 / 4);
}

TEST(ImageCodecPng, RoundTripKeepsEveryPixel) {
    auto original = Gradient(37, 23);
    auto bytes = ImageCodec::EncodePng(*original);
    ASSERT_TRUE(bytes);
    auto decoded = ImageCodec::Decode(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->GetWidth(), 37);
    EXPECT_EQ(decoded->GetHeight(), 23);
    EXPECT_EQ(decoded->Pixels(), original->Pixels());
}

TEST(ImageCodecJpeg, QualityTradesSizeForFidelity) {
    auto original = Gradient(64, 48);
    auto best = ImageCodec::EncodeJpeg(*original, 100);
    auto rough = ImageCodec::EncodeJpeg(*original, 30);
    ASSERT_TRUE(best && rough);
    EXPECT_LT(rough->size(), best->size());

    auto decodedBest = ImageCodec::Decode(*best);
    auto decodedRough = ImageCodec::Decode(*rough);
    ASSERT_TRUE(decodedBest && decodedRough);
    EXPECT_EQ(decodedBest->GetWidth(), 64);
    EXPECT_EQ(decodedBest->GetHeight(), 48);
    EXPECT_LT(MeanColorError(*original, *decodedBest), 1.5);
    EXPECT_LT(MeanColorError(*original, *decodedBest), MeanColorError(*original, *decodedRough));
    EXPECT_EQ(decodedBest->Pixels()[3], 255) << "JPEG pictures are opaque";
}

// A PNG whose header claims a size beyond the limit; the chunk checksum is right, so only the
// size check can refuse it.
std::vector<std::uint8_t> HugePngHeader() {
    auto bytes = *ImageCodec::EncodePng(*Gradient(4, 4));
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    // Width is at byte 16 and height at 20, after 8 bytes of signature, 4 of chunk length and 4 of
    // chunk type.
    put32(16, 40000);
    put32(20, 40000);
    // CRC-32 of the chunk type and data.
    std::uint32_t crc = 0xFFFFFFFF;
    // Bytes 12 to 28 are the 4 of the type and the 13 of header data; the checksum itself starts
    // at 29.
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    put32(29, ~crc);
    return bytes;
}

TEST(ImageCodecDecode, BrokenBytesGiveNothing) {
    const auto png = *ImageCodec::EncodePng(*Gradient(40, 30));
    const auto jpeg = *ImageCodec::EncodeJpeg(*Gradient(40, 30), 90);
    std::vector<std::uint8_t> noise(500);
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 7919 % 251);
    std::vector<std::uint8_t> pngBody = png;
    // The header ends at byte 33 and stays whole, so decoding gets as far as the image data before
    // it can fail.
    for (std::size_t i = 60; i < pngBody.size() - 20; ++i) pngBody[i] ^= 0x5A;

    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"empty", {}},
        {"noise", noise},
        {"png signature only", {png.begin(), png.begin() + 8}},
        {"png cut in the header", {png.begin(), png.begin() + 20}},
        {"png cut in the pixels", {png.begin(), png.begin() + static_cast<long>(png.size() / 2)}},
        {"png with scrambled pixels", pngBody},
        {"png claiming 40000 x 40000", HugePngHeader()},
        {"jpeg start only", {jpeg.begin(), jpeg.begin() + 3}},
        {"jpeg cut in the middle", {jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2)}},
    };
    for (const auto& [name, bytes] : cases) EXPECT_EQ(ImageCodec::Decode(bytes), nullptr) << name;
}

TEST(ImageCodecFile, SavedPngLoadsBack) {
    const auto path = std::filesystem::temp_directory_path() / "wobblo-codec-test.png";
    auto original = Gradient(16, 9);
    ASSERT_TRUE(ImageCodec::SavePng(*original, path));
    auto loaded = ImageCodec::LoadFile(path);
    // Removed before the assertion, which may leave the test early; the last check also needs the
    // file gone.
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Pixels(), original->Pixels());
    EXPECT_EQ(ImageCodec::LoadFile(path), nullptr) << "a missing file";
}

}  // namespace
