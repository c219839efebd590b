/*
 * Turns PNG and JPEG bytes into four-byte RGBA textures and back, using libpng and TurboJPEG.
 * Decode picks the path by signature; PNG bytes go to DecodeSimplePng first and to libpng when
 * that gives nothing. SizeAllowed guards both directions, and the libpng and JPEG decoders consult
 * it before they allocate a texture. libpng reports errors by jumping, so the public methods own
 * the structs, buffers and textures while DecodePngInto and EncodePngInto hold the setjmp, and
 * cleanup runs on success and failure alike.
 */
#include "engine/graphics/ImageCodec.hpp"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.hpp"
#include "engine/graphics/SimplePng.hpp"

namespace engine {
namespace {

// Taking long long lets libpng's unsigned sizes and TurboJPEG's ints in without wrapping. The
// sides are tested before the product: 16384 x 4096 is exactly kMaxPixels and passes, 16384 x 4097
// passes both side tests but fails on the product.
bool SizeAllowed(long long width, long long height) {
    return width > 0 && height > 0 && width <= ImageCodec::kMaxDimension && height <= ImageCodec::kMaxDimension &&
           width * height <= ImageCodec::kMaxPixels;
}

// Read position over borrowed bytes; offset never passes the size, which ReadPngBytes relies on
// when it subtracts.
struct PngReader {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    // Compares with what is left, so a huge count cannot overflow a sum: with 100 bytes and offset
    // 90, a request for 12 fails as 10 < 12. png_error does not return, so the copy below is not
    // reached.
    if (reader->bytes.size() - reader->offset < count) png_error(png, "truncated");
    std::memcpy(out, reader->bytes.data() + reader->offset, count);
    reader->offset += count;
}

void WritePngBytes(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// A vector has nothing to flush, but the callback must exist: given null, libpng falls back to its
// own flush, which treats the io pointer as a FILE.
void FlushPng(png_structp) {}

// Broken pictures are expected input, so libpng's messages stay out of the console; an error
// jumps back to the setjmp of the call.
void PngWarning(png_structp, png_const_charp) {}
// libpng requires that an error handler does not return. The 1 is what setjmp yields on its second
// return, which sends the helpers into their failure branch.
[[noreturn]] void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// The longjmp target must not have live C++ objects with destructors between it and libpng, so
// the decode keeps its state in plain storage that outlives the setjmp frame.
std::shared_ptr<Texture> DecodePngInto(png_structp png, png_infop info, PngReader& reader,
                                       std::shared_ptr<Texture>& texture, std::vector<png_bytep>& rows) {
    // An error in any libpng call below lands here, even halfway through the rows. The caller's
    // texture may then be partly filled, which is why the return value, not that variable, tells
    // success.
    if (setjmp(png_jmpbuf(png))) return nullptr;
    png_set_read_fn(png, &reader, ReadPngBytes);
    // Makes png_read_info itself reject an oversized side; the pixel count still needs the
    // SizeAllowed test below.
    png_set_user_limits(png, ImageCodec::kMaxDimension, ImageCodec::kMaxDimension);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!SizeAllowed(width, height)) return nullptr;

    // The type and depth are those of the file and do not change as conversions are requested, so
    // a 2-bit grey picture matches both grey tests: its value 2 becomes 170, then is spread over
    // red, green and blue.
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Opaque pictures get a fourth byte of 255. Those with an alpha channel or a tRNS chunk
    // already reach four bytes, and a filler would not belong there.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Must follow the conversion requests, as it makes the row size below describe the converted
    // output.
    png_read_update_info(png, info);
    // The rows are written straight into the texture, so any other size would misplace pixels or
    // run past its end. A width of 100 must give 400 bytes.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) return nullptr;

    texture = std::make_shared<Texture>(static_cast<int>(width), static_cast<int>(height));
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = texture->PixelAt(0, static_cast<int>(y));
    png_read_image(png, rows.data());
    // Reads on to the end chunk, so a file cut off after its last row still fails.
    png_read_end(png, nullptr);
    return texture;
}

bool EncodePngInto(png_structp png, png_infop info, const Texture& texture, std::vector<std::uint8_t>& out,
                   std::vector<png_bytep>& rows) {
    // After a jump, out may hold the start of a PNG; EncodePng drops it when this returns false.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &out, WritePngBytes, FlushPng);
    png_set_IHDR(png, info, texture.GetWidth(), texture.GetHeight(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Screenshots and icons are written often; a middle level keeps them quick and still small.
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    rows.resize(texture.GetHeight());
    // libpng's signature wants mutable rows, but writing only reads them.
    for (int y = 0; y < texture.GetHeight(); ++y) rows[y] = const_cast<png_bytep>(texture.PixelAt(0, y));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool ImageCodec::IsPng(std::span<const std::uint8_t> bytes) {
    // The length test comes first because png_sig_cmp reads eight bytes.
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

bool ImageCodec::IsJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::shared_ptr<Texture> ImageCodec::Decode(std::span<const std::uint8_t> bytes) {
    if (IsPng(bytes)) return DecodePng(bytes);
    if (IsJpeg(bytes)) return DecodeJpeg(bytes);
    return nullptr;
}

std::shared_ptr<Texture> ImageCodec::DecodePng(std::span<const std::uint8_t> bytes) {
    // Null from the quick path is no verdict on the picture; libpng decides.
    if (auto simple = DecodeSimplePng(bytes)) return simple;
    return DecodePngWithLibpng(bytes);
}

std::shared_ptr<Texture> ImageCodec::DecodePngWithLibpng(std::span<const std::uint8_t> bytes) {
    if (!IsPng(bytes)) return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (png == nullptr) return nullptr;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    PngReader reader{bytes};
    std::shared_ptr<Texture> texture;
    std::vector<png_bytep> rows;
    std::shared_ptr<Texture> result = DecodePngInto(png, info, reader, texture, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

std::shared_ptr<Texture> ImageCodec::DecodeJpeg(std::span<const std::uint8_t> bytes) {
    if (!IsJpeg(bytes)) return nullptr;
    tjhandle handle = tjInitDecompress();
    if (handle == nullptr) return nullptr;
    std::shared_ptr<Texture> texture;
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    // The header alone yields the size, so the limits are checked before any pixel memory is
    // allocated.
    if (tjDecompressHeader3(handle, bytes.data(), static_cast<unsigned long>(bytes.size()), &width, &height,
                            &subsampling, &colorspace) == 0 &&
        SizeAllowed(width, height)) {
        texture = std::make_shared<Texture>(width, height);
        const int status = tjDecompress2(handle, bytes.data(), static_cast<unsigned long>(bytes.size()),
                                         texture->Pixels().data(), width, width * 4, height, TJPF_RGBA,
                                         TJFLAG_ACCURATEDCT);
        // Cameras write files with harmless flaws that only warn; a cut-off download also only warns,
        // but it must count as broken so that it is fetched again rather than shown half grey.
        if (status != 0 && (tjGetErrorCode(handle) != TJERR_WARNING ||
                            std::strstr(tjGetErrorStr2(handle), "Premature end") != nullptr)) {
            texture = nullptr;
        }
    }
    // Comes last because the error code and text above are read from the handle.
    tjDestroy(handle);
    return texture;
}

std::optional<std::vector<std::uint8_t>> ImageCodec::EncodePng(const Texture& texture) {
    if (!SizeAllowed(texture.GetWidth(), texture.GetHeight())) return std::nullopt;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (png == nullptr) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    std::vector<png_bytep> rows;
    const bool ok = EncodePngInto(png, info, texture, out, rows);
    png_destroy_write_struct(&png, &info);
    if (!ok) return std::nullopt;
    return out;
}

std::optional<std::vector<std::uint8_t>> ImageCodec::EncodeJpeg(const Texture& texture, int quality) {
    if (!SizeAllowed(texture.GetWidth(), texture.GetHeight())) return std::nullopt;
    // Out-of-range values are pulled in, so 0 encodes as 1, and 150 becomes 100 and gets
    // full-resolution colour.
    quality = std::clamp(quality, 1, 100);
    tjhandle handle = tjInitCompress();
    if (handle == nullptr) return std::nullopt;
    // At the top quality the colour is kept at full resolution too; below it the eye does not miss it.
    const int subsampling = quality >= 100 ? TJSAMP_444 : TJSAMP_420;
    // Starting from null makes TurboJPEG allocate the buffer, so the bytes are copied out and the
    // buffer goes back through tjFree.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int status = tjCompress2(handle, texture.Pixels().data(), texture.GetWidth(), texture.GetWidth() * 4,
                                   texture.GetHeight(), TJPF_RGBA, &buffer, &size, subsampling, quality,
                                   TJFLAG_ACCURATEDCT);
    std::optional<std::vector<std::uint8_t>> out;
    if (status == 0 && buffer != nullptr) out.emplace(buffer, buffer + size);
    else Log::Warning(std::string("JPEG encoding failed: ") + tjGetErrorStr2(handle));
    tjFree(buffer);
    tjDestroy(handle);
    return out;
}

std::shared_ptr<Texture> ImageCodec::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = Decode(bytes);
    // The name is the file name without folder or extension: icons/star.png gives star.
    if (texture) texture->SetName(path.stem().string());
    return texture;
}

bool ImageCodec::SavePng(const Texture& texture, const std::filesystem::path& path) {
    // Encoding comes before opening, so a texture that cannot be encoded leaves an existing file
    // untouched.
    auto bytes = EncodePng(texture);
    if (!bytes) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    // Closing flushes the buffered bytes, so a write that fails only then still shows in the state
    // returned below.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace engine
