#include "engine/graphics/SimplePng.hpp"

#include <libdeflate.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/graphics/ImageCodec.hpp"

namespace engine {
namespace {

constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

std::uint32_t ReadBig32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

struct Chunk {
    std::uint32_t type = 0;
    std::span<const std::uint8_t> data;
};

constexpr std::uint32_t Tag(const char (&name)[5]) {
    return (std::uint32_t(std::uint8_t(name[0])) << 24) | (std::uint32_t(std::uint8_t(name[1])) << 16) |
           (std::uint32_t(std::uint8_t(name[2])) << 8) | std::uint32_t(std::uint8_t(name[3]));
}

// Walks the chunks after the signature; any chunk that does not fit or whose CRC is wrong ends the
// walk as a failure.
class ChunkReader {
public:
    explicit ChunkReader(std::span<const std::uint8_t> bytes) : _bytes(bytes), _offset(8) {}

    bool Next(Chunk& chunk) {
        if (_bytes.size() - _offset < 12) return false;
        const std::uint8_t* head = _bytes.data() + _offset;
        const std::uint32_t length = ReadBig32(head);
        if (length > 0x7FFFFFFFu || _bytes.size() - _offset - 12 < length) return false;
        const std::uint32_t crc = ReadBig32(head + 8 + length);
        if (libdeflate_crc32(0, head + 4, length + 4) != crc) return false;
        // Letters only, the third in upper case: libpng refuses other names.
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t c = head[4 + i];
            const bool upper = c >= 'A' && c <= 'Z';
            if (!upper && !(i != 2 && c >= 'a' && c <= 'z')) return false;
        }
        chunk.type = ReadBig32(head + 4);
        chunk.data = {head + 8, length};
        _offset += 12 + static_cast<std::size_t>(length);
        return true;
    }

private:
    std::span<const std::uint8_t> _bytes;
    std::size_t _offset;
};

bool IsCritical(std::uint32_t type) { return (type & 0x20000000u) == 0; }

// The filters work on whole pixels: each channel depends on the same channel one pixel to the left,
// so the channels of a pixel are independent and the loops below keep them together.
template <int Bpp>
void UndoPaeth(std::uint8_t* row, const std::uint8_t* up, std::size_t length) {
    for (int c = 0; c < Bpp; ++c) row[c] = std::uint8_t(row[c] + up[c]);
    for (std::size_t i = Bpp; i < length; i += Bpp) {
        for (int c = 0; c < Bpp; ++c) {
            const int a = row[i + c - Bpp], b = up[i + c], corner = up[i + c - Bpp];
            const int pa = std::abs(b - corner), pb = std::abs(a - corner), pc = std::abs(a + b - 2 * corner);
            const int predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : corner;
            row[i + c] = std::uint8_t(row[i + c] + predicted);
        }
    }
}

#if defined(__SSE2__)
// Four channels at once in 16-bit lanes; the sum wraps like a byte's because only the low byte of
// each lane is added.
template <>
void UndoPaeth<4>(std::uint8_t* row, const std::uint8_t* up, std::size_t length) {
    const __m128i zero = _mm_setzero_si128();
    auto load = [&](const std::uint8_t* p) {
        std::int32_t word;
        std::memcpy(&word, p, 4);
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero);
    };
    auto absolute = [&](__m128i x) { return _mm_max_epi16(x, _mm_sub_epi16(zero, x)); };
    auto choose = [](__m128i mask, __m128i yes, __m128i no) {
        return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
    };
    __m128i a = zero, corner = zero;
    for (std::size_t i = 0; i < length; i += 4) {
        const __m128i b = load(up + i);
        const __m128i x = load(row + i);
        const __m128i pa = absolute(_mm_sub_epi16(b, corner));
        const __m128i pb = absolute(_mm_sub_epi16(a, corner));
        const __m128i pc = absolute(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(corner, corner)));
        const __m128i smallest = _mm_min_epi16(pa, _mm_min_epi16(pb, pc));
        __m128i nearest = choose(_mm_cmpeq_epi16(smallest, pb), b, corner);
        nearest = choose(_mm_cmpeq_epi16(smallest, pa), a, nearest);
        a = _mm_and_si128(_mm_add_epi8(x, nearest), _mm_set1_epi16(0xFF));
        const std::int32_t word = _mm_cvtsi128_si32(_mm_packus_epi16(a, a));
        std::memcpy(row + i, &word, 4);
        corner = b;
    }
}
#endif

// Undoes one row's filter in place; `up` is the row above, already undone (zeros for the first).
template <int Bpp>
bool Unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* up, std::size_t length) {
    switch (filter) {
        case 0:
            return true;
        case 1:
            for (std::size_t i = Bpp; i < length; ++i) row[i] = std::uint8_t(row[i] + row[i - Bpp]);
            return true;
        case 2:
            for (std::size_t i = 0; i < length; ++i) row[i] = std::uint8_t(row[i] + up[i]);
            return true;
        case 3:
            for (int c = 0; c < Bpp; ++c) row[c] = std::uint8_t(row[c] + (up[c] >> 1));
            for (std::size_t i = Bpp; i < length; ++i) row[i] = std::uint8_t(row[i] + ((row[i - Bpp] + up[i]) >> 1));
            return true;
        case 4:
            UndoPaeth<Bpp>(row, up, length);
            return true;
        default:
            return false;
    }
}

struct FreeDecompressor {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Inflates the IDAT stream, gathered whole, into `out` of exactly the size the header promises;
// false when the stream is short, long, damaged or followed by more bytes.
bool Inflate(std::span<const std::uint8_t> stream, std::span<std::uint8_t> out) {
    thread_local std::unique_ptr<libdeflate_decompressor, FreeDecompressor> decompressor{
        libdeflate_alloc_decompressor()};
    if (!decompressor) return false;
    std::size_t used = 0, made = 0;
    return libdeflate_zlib_decompress_ex(decompressor.get(), stream.data(), stream.size(), out.data(), out.size(),
                                         &used, &made) == LIBDEFLATE_SUCCESS &&
           used == stream.size() && made == out.size();
}

}  // namespace

std::shared_ptr<Texture> DecodeSimplePng(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return nullptr;
    ChunkReader reader(bytes);
    Chunk chunk;
    if (!reader.Next(chunk) || chunk.type != Tag("IHDR") || chunk.data.size() != 13) return nullptr;
    const std::uint32_t width = ReadBig32(chunk.data.data());
    const std::uint32_t height = ReadBig32(chunk.data.data() + 4);
    const std::uint8_t depth = chunk.data[8], color = chunk.data[9];
    if (depth != 8 || (color != 2 && color != 6) || chunk.data[10] != 0 || chunk.data[11] != 0 || chunk.data[12] != 0)
        return nullptr;
    if (width == 0 || height == 0 || width > std::uint32_t(ImageCodec::kMaxDimension) ||
        height > std::uint32_t(ImageCodec::kMaxDimension) ||
        std::uint64_t(width) * height > std::uint64_t(ImageCodec::kMaxPixels))
        return nullptr;
    const int bpp = color == 6 ? 4 : 3;
    const std::size_t stride = std::size_t(width) * bpp;

    // A stream in one IDAT, as small pictures have it, is read in place; longer ones are gathered.
    std::vector<std::uint8_t> gathered;
    std::span<const std::uint8_t> stream;
    int idats = 0;
    enum { kBefore, kInside, kAfter } place = kBefore;
    bool ended = false;
    while (!ended) {
        if (!reader.Next(chunk)) return nullptr;
        if (chunk.type == Tag("IDAT")) {
            if (place == kAfter) return nullptr;
            place = kInside;
            if (++idats == 2) gathered.assign(stream.begin(), stream.end());
            if (idats == 1) stream = chunk.data;
            else gathered.insert(gathered.end(), chunk.data.begin(), chunk.data.end());
        } else if (chunk.type == Tag("IEND")) {
            ended = true;
        } else {
            // A palette, a transparency chunk or a critical chunk of another kind changes what
            // libpng makes of the picture or whether it takes it at all.
            if (IsCritical(chunk.type) || chunk.type == Tag("tRNS")) return nullptr;
            if (place == kInside) place = kAfter;
        }
    }
    if (place == kBefore) return nullptr;
    if (idats > 1) stream = gathered;
    // Deflate makes at most about 1032 bytes of one; a header that promises more than its data
    // could hold is for libpng to refuse, before a buffer of that size is taken.
    const std::size_t inflated = (stride + 1) * height;
    if (inflated / 1100 > stream.size()) return nullptr;
    // Left uninitialised: the inflate writes every byte or fails.
    std::unique_ptr<std::uint8_t[]> filtered(new std::uint8_t[inflated]);
    if (!Inflate(stream, {filtered.get(), inflated})) return nullptr;

    auto texture = std::make_shared<Texture>(static_cast<int>(width), static_cast<int>(height));
    std::vector<std::uint8_t> rgbRows;
    if (bpp == 3) rgbRows.resize(stride * 2);
    const std::vector<std::uint8_t> zeros(stride, 0);
    const std::uint8_t* previous = zeros.data();
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* source = filtered.get() + (stride + 1) * y;
        // RGBA rows are undone in place in the texture; RGB rows in a pair of rows, then widened.
        std::uint8_t* row = bpp == 4 ? texture->PixelAt(0, static_cast<int>(y)) : rgbRows.data() + stride * (y % 2);
        std::memcpy(row, source + 1, stride);
        const bool undone = bpp == 4 ? Unfilter<4>(source[0], row, previous, stride)
                                     : Unfilter<3>(source[0], row, previous, stride);
        if (!undone) return nullptr;
        if (bpp == 3) {
            std::uint8_t* out = texture->PixelAt(0, static_cast<int>(y));
            for (std::uint32_t x = 0; x < width; ++x) {
                out[x * 4] = row[x * 3];
                out[x * 4 + 1] = row[x * 3 + 1];
                out[x * 4 + 2] = row[x * 3 + 2];
                out[x * 4 + 3] = 0xFF;
            }
        }
        previous = row;
    }
    return texture;
}

}  // namespace engine
