/*
 * Compares the fast PNG decoder, DecodeSimplePng, with libpng on files that libpng writes here.
 * One parameterised suite varies the shape of the picture and states whether the fast decoder
 * takes it; the other damages a good file and states whether libpng still reads it. In both,
 * ImageCodec::DecodePng has to agree with libpng, and whatever the fast decoder accepts must match
 * the pixels that were encoded. The chunk helpers find, insert and re-checksum chunks, so that a
 * damaged file fails for the intended reason and not for a stale CRC.
 */
#include "engine/graphics/SimplePng.hpp"

#include <gtest/gtest.h>
#include <png.h>
#include <libdeflate.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/graphics/ImageCodec.hpp"

using namespace engine;

namespace {

// One row of the shape table. Rows are filled by position, so the order of the fields matters: a
// new one belongs at the end, or the rows must change with it.
struct PngShape {
    const char* name;
    int width, height;
    int colorType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    // With all filters allowed libpng chooses one for each row; a single flag forces that filter
    // on the whole picture.
    int filters = PNG_ALL_FILTERS;
    int interlace = PNG_INTERLACE_NONE;
    // Small buffers make libpng split the image data over many IDAT chunks.
    std::size_t idatSize = 8192;
    // Writes a tRNS chunk with one transparent colour, which is meant for RGB shapes without an
    // alpha channel.
    bool transparencyChunk = false;
    bool textChunks = false;
    // Whether the fast decoder takes it; libpng decodes the rest.
    bool simple = true;
};

// Noise on a gradient with every channel different, so that each filter has work and a swapped
// channel, a shifted pixel or a wrong row shows.
std::vector<std::uint8_t> Pixels(const PngShape& shape, int channels) {
    // Seeded from the size, so a shape gets the same pixels on each run and a failure can be
    // repeated.
    std::mt19937 random(static_cast<unsigned>(shape.width * 131 + shape.height));
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(shape.width) * shape.height * channels);
    // The first part rises along the picture and differs between channels: with four of them,
    // bytes 0 to 3 start from 0, 1, 3 and 5. The noise adds 0 to 23, and sums above 255 wrap in
    // the cast.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>((i * 7 / channels) % 251 + random() % 24);
    return pixels;
}

int Channels(int colorType) {
    // The default covers grey and palette pictures, which store one sample per pixel.
    switch (colorType) {
        case PNG_COLOR_TYPE_RGBA: return 4;
        case PNG_COLOR_TYPE_RGB: return 3;
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        default: return 1;
    }
}

void Append(png_structp png, png_bytep data, png_size_t size) {
    // The pointer is the vector that Encode registers with png_set_write_fn. libpng calls this
    // repeatedly, so the bytes are appended.
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

std::vector<std::uint8_t> Encode(const PngShape& shape, const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to here. The structures are then freed and the empty
    // result tells the caller that encoding failed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, Append, nullptr);
    png_set_IHDR(png, info, shape.width, shape.height, shape.bitDepth, shape.colorType, shape.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, 0, shape.filters);
    png_set_compression_buffer_size(png, shape.idatSize);
    png_color palette[256];
    // All 256 entries are filled, so any pixel byte is a valid palette index. The blue value
    // wraps: entry 100 gets 300 - 256 = 44.
    for (int i = 0; i < 256; ++i) palette[i] = {png_byte(i), png_byte(255 - i), png_byte(i * 3)};
    if (shape.colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 256);
    // The fields are palette index, red, green, blue and grey, so the colour key is RGB 10, 20,
    // 30.
    png_color_16 key{0, 10, 20, 30, 0};
    if (shape.transparencyChunk) png_set_tRNS(png, info, nullptr, 0, &key);
    // One plain and one compressed text chunk, so that both kinds have to be passed over. They
    // must be set before png_write_info, which writes them ahead of the image data.
    png_text text[2] = {{PNG_TEXT_COMPRESSION_NONE, const_cast<char*>("Title"), const_cast<char*>("tile"), 4, 0, nullptr, nullptr},
                        {PNG_TEXT_COMPRESSION_zTXt, const_cast<char*>("Comment"), const_cast<char*>("drawn"), 5, 0, nullptr,
                         nullptr}};
    if (shape.textChunks) png_set_text(png, info, text, 2);
    png_write_info(png, info);
    // Must agree with the size the caller gave to Pixels: 16-bit RGBA has 4 * 16 / 8 = 8 bytes per
    // pixel. Otherwise the row pointers would run past the buffer or skip data.
    const int bytesPerPixel = Channels(shape.colorType) * shape.bitDepth / 8;
    std::vector<png_bytep> rows(static_cast<std::size_t>(shape.height));
    for (int y = 0; y < shape.height; ++y)
        rows[y] = const_cast<png_bytep>(pixels.data() + static_cast<std::size_t>(y) * shape.width * bytesPerPixel);
    // Takes whole rows for interlaced pictures too, as libpng makes the seven Adam7 passes itself.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// What the decoders must make of an 8-bit RGB or RGBA picture: its pixels, opaque where it has no alpha.
std::vector<std::uint8_t> AsRgba(const std::vector<std::uint8_t>& pixels, int channels) {
    // From here on the pixels have to be RGB, three bytes each; other layouts would be misread.
    if (channels == 4) return pixels;
    std::vector<std::uint8_t> rgba;
    for (std::size_t i = 0; i < pixels.size(); i += 3) rgba.insert(rgba.end(), {pixels[i], pixels[i + 1], pixels[i + 2], 255});
    return rgba;
}

class SimplePngShapes : public testing::TestWithParam<PngShape> {};

TEST_P(SimplePngShapes, TakesWhatItCanAndMakesWhatLibpngMakes) {
    const PngShape& shape = GetParam();
    const int channels = Channels(shape.colorType);
    // Pixels works in bytes, so a 16-bit sample counts as two channels.
    const std::vector<std::uint8_t> pixels = Pixels(shape, channels * shape.bitDepth / 8);
    const std::vector<std::uint8_t> file = Encode(shape, pixels);
    ASSERT_FALSE(file.empty());

    auto simple = DecodeSimplePng(file);
    auto byLibpng = ImageCodec::DecodePngWithLibpng(file);
    auto decoded = ImageCodec::DecodePng(file);
    ASSERT_TRUE(byLibpng && decoded);
    EXPECT_EQ(decoded->GetWidth(), shape.width);
    EXPECT_EQ(decoded->GetHeight(), shape.height);
    EXPECT_EQ(decoded->Pixels(), byLibpng->Pixels());
    // Checks both directions: the fast decoder must take the simple shapes and must decline the
    // others.
    ASSERT_EQ(simple != nullptr, shape.simple);
    // For a declined shape the comparison of the codec with libpng above is the whole test, since
    // AsRgba handles just 8-bit RGB and RGBA.
    if (!shape.simple) return;
    EXPECT_EQ(simple->Pixels(), AsRgba(pixels, channels));
    EXPECT_EQ(simple->Pixels(), byLibpng->Pixels());
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores. Rows that end in a third false are the ones the fast decoder has to leave to
// libpng.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SimplePngShapes,
    testing::Values(PngShape{"RgbaEveryFilter", 37, 23}, PngShape{"RgbaNone", 37, 23, PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_NONE},
                    PngShape{"RgbaSub", 37, 23, PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_SUB},
                    PngShape{"RgbaUp", 37, 23, PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_UP},
                    PngShape{"RgbaAverage", 37, 23, PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_AVG},
                    PngShape{"RgbaPaeth", 37, 23, PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_PAETH},
                    PngShape{"RgbPaeth", 37, 23, PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_PAETH},
                    PngShape{"RgbAverage", 37, 23, PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_AVG},
                    PngShape{"RgbEveryFilter", 64, 40, PNG_COLOR_TYPE_RGB},
                    PngShape{"OnePixel", 1, 1}, PngShape{"OneColumn", 1, 50, PNG_COLOR_TYPE_RGB},
                    PngShape{"ManyImageChunks", 96, 96, PNG_COLOR_TYPE_RGBA, 8, PNG_ALL_FILTERS, PNG_INTERLACE_NONE, 64},
                    PngShape{"TextChunks", 20, 20, PNG_COLOR_TYPE_RGBA, 8, PNG_ALL_FILTERS, PNG_INTERLACE_NONE, 8192, false, true},
                    PngShape{"Interlaced", 20, 20, PNG_COLOR_TYPE_RGBA, 8, PNG_ALL_FILTERS, PNG_INTERLACE_ADAM7, 8192, false, false, false},
                    PngShape{"SixteenBit", 20, 20, PNG_COLOR_TYPE_RGBA, 16, PNG_ALL_FILTERS, PNG_INTERLACE_NONE, 8192, false, false, false},
                    PngShape{"Grey", 20, 20, PNG_COLOR_TYPE_GRAY, 8, PNG_ALL_FILTERS, PNG_INTERLACE_NONE, 8192, false, false, false},
                    PngShape{"GreyAlpha", 20, 20, PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_ALL_FILTERS, PNG_INTERLACE_NONE, 8192, false, false, false},
                    PngShape{"Palette", 20, 20, PNG_COLOR_TYPE_PALETTE, 8, PNG_FILTER_NONE, PNG_INTERLACE_NONE, 8192, false, false, false},
                    PngShape{"RgbColourKey", 20, 20, PNG_COLOR_TYPE_RGB, 8, PNG_ALL_FILTERS, PNG_INTERLACE_NONE, 8192, true, false, false}),
    [](const testing::TestParamInfo<PngShape>& testCase) { return std::string(testCase.param.name); });

// Offsets of a file's chunks: where each length field starts.
std::vector<std::size_t> ChunkStarts(const std::vector<std::uint8_t>& file) {
    std::vector<std::size_t> starts;
    // Chunks begin after the 8-byte signature, and each adds 12 bytes of length, type and CRC to
    // its data. The 13-byte header chunk at 8 is thus followed by one at 8 + 12 + 13 = 33.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        starts.push_back(at);
        const std::size_t length = (std::size_t(file[at]) << 24) | (file[at + 1] << 16) | (file[at + 2] << 8) | file[at + 3];
        at += 12 + length;
    }
    return starts;
}

void FixCrc(std::vector<std::uint8_t>& file, std::size_t start) {
    const std::size_t length = (std::size_t(file[start]) << 24) | (file[start + 1] << 16) | (file[start + 2] << 8) | file[start + 3];
    // The CRC covers type and data but not the length field. For the header chunk at 8 that is
    // bytes 12 to 28, with the result stored at 29.
    const std::uint32_t crc = libdeflate_crc32(0, file.data() + start + 4, length + 4);
    for (int i = 0; i < 4; ++i) file[start + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
}

// A one-byte chunk of this name before the image data, with its right CRC.
void InsertChunk(std::vector<std::uint8_t>& file, std::array<std::uint8_t, 4> name) {
    // Index 0 is the header, so the new chunk goes right behind it, where the image data of the
    // damaged picture starts.
    const std::size_t at = ChunkStarts(file)[1];
    // Length 1, the name, the data byte 7 and four zero bytes for the CRC. FixCrc fills those in
    // once the chunk is in the file, since it reads the length from there.
    const std::vector<std::uint8_t> chunk{0, 0, 0, 1, name[0], name[1], name[2], name[3], 7, 0, 0, 0, 0};
    file.insert(file.begin() + static_cast<long>(at), chunk.begin(), chunk.end());
    FixCrc(file, at);
}

struct Damage {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*apply)(std::vector<std::uint8_t>& file);
    // Whether libpng, and so the codec, still makes the picture of it.
    bool libpngDecodes;
};

class SimplePngDamage : public testing::TestWithParam<Damage> {};

// A file the fast decoder refuses goes to libpng, so the codec answers as libpng does; a file it
// takes it decodes in full.
TEST_P(SimplePngDamage, LeavesTheVerdictToLibpng) {
    // RGBA without extra chunks, so chunk 1 is the image data. The 3,630 bytes of rows and filter
    // bytes also fit in one such chunk, which the offsets used by the damages rely on.
    const PngShape shape{"Damaged", 30, 30};
    const std::vector<std::uint8_t> pixels = Pixels(shape, 4);
    std::vector<std::uint8_t> file = Encode(shape, pixels);
    GetParam().apply(file);
    auto byLibpng = ImageCodec::DecodePngWithLibpng(file);
    auto decoded = ImageCodec::DecodePng(file);
    EXPECT_EQ(byLibpng != nullptr, GetParam().libpngDecodes);
    ASSERT_EQ(decoded != nullptr, byLibpng != nullptr);
    if (decoded) {
        EXPECT_EQ(decoded->Pixels(), byLibpng->Pixels());
    }
    // Refusing is fine for any of these files. Accepting is right only if libpng accepts as well
    // and the pixels are the original ones.
    if (auto simple = DecodeSimplePng(file)) {
        ASSERT_TRUE(byLibpng);
        EXPECT_EQ(simple->Pixels(), pixels);
    }
}

// Each case changes one thing. The case of a chunk name's first letter decides whether it may be
// skipped: 'X' marks a critical chunk, which a decoder must know, and 'x' an ancillary one.
// HeaderCrcWrong flips a bit at byte 29, the first of the header's CRC.
INSTANTIATE_TEST_SUITE_P(
    Files, SimplePngDamage,
    testing::Values(
        Damage{"ImageDataBitFlipped", [](std::vector<std::uint8_t>& f) { f[ChunkStarts(f)[1] + 20] ^= 0x10; }, false},
        Damage{"ImageDataBitFlippedWithItsCrc",
               [](std::vector<std::uint8_t>& f) {
                   // With the CRC put right the chunk itself looks intact, so the damage can show
                   // only when the image data is unpacked.
                   const std::size_t idat = ChunkStarts(f)[1];
                   f[idat + 30] ^= 0x10;
                   FixCrc(f, idat);
               },
               false},
        Damage{"CutBeforeTheEnd", [](std::vector<std::uint8_t>& f) { f.resize(ChunkStarts(f).back()); }, false},
        Damage{"CutInTheImageData", [](std::vector<std::uint8_t>& f) { f.resize(ChunkStarts(f)[1] + 40); }, false},
        Damage{"BytesAfterTheEnd", [](std::vector<std::uint8_t>& f) { f.insert(f.end(), {1, 2, 3, 4, 5}); }, true},
        Damage{"UnknownCriticalChunk", [](std::vector<std::uint8_t>& f) { InsertChunk(f, {'X', 'y', 'Z', 'w'}); }, false},
        Damage{"UnknownAncillaryChunk", [](std::vector<std::uint8_t>& f) { InsertChunk(f, {'x', 'y', 'Z', 'w'}); }, true},
        Damage{"ChunkNameNotLetters", [](std::vector<std::uint8_t>& f) { InsertChunk(f, {'t', 'E', 0xD8, 't'}); }, false},
        Damage{"HeaderPromisesMoreThanTheDataCanHold",
               [](std::vector<std::uint8_t>& f) {
                   // 2,048 by 2,048 pixels from the data of 30 by 30.
                   const std::uint8_t size[8] = {0, 0, 0x08, 0, 0, 0, 0x08, 0};
                   // The header's data starts at byte 16 with width and height, four bytes each
                   // and high byte first. The new CRC makes sure that the missing pixels cause the
                   // refusal, not the checksum.
                   std::copy(std::begin(size), std::end(size), f.begin() + 16);
                   FixCrc(f, 8);
               },
               false},
        Damage{"HeaderCrcWrong", [](std::vector<std::uint8_t>& f) { f[8 + 8 + 13] ^= 1; }, false}),
    [](const testing::TestParamInfo<Damage>& testCase) { return std::string(testCase.param.name); });

}  // namespace
