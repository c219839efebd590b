#include "engine/encoding/Base64.hpp"

#include <openssl/evp.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define WOBBLO_BASE64_AVX2 1
#endif

#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>

namespace engine {
namespace {

// OpenSSL takes int lengths; large inputs go through in whole groups of this size.
constexpr std::size_t EncodeChunk = 3 * (1 << 20);

constexpr std::array<std::int8_t, 256> SextetTable() {
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 26; ++i) {
        table['A' + i] = static_cast<std::int8_t>(i);
        table['a' + i] = static_cast<std::int8_t>(i + 26);
    }
    for (int i = 0; i < 10; ++i) table['0' + i] = static_cast<std::int8_t>(i + 52);
    table['+'] = 62;
    table['/'] = 63;
    return table;
}

// A table, so that checking a text of megabytes is one load a character.
constexpr std::array<std::int8_t, 256> Sextets = SextetTable();

int SextetOf(char c) { return Sextets[static_cast<unsigned char>(c)]; }

#ifdef WOBBLO_BASE64_AVX2
// Decodes 32 characters at a time into 24 bytes, checking them as it goes: 3 ms of a stored
// catalogue's 4 MB text become a few tenths. Each character's upper and lower halves look up bit
// sets that share a bit only for characters outside the alphabet; the upper half (and '/', the one
// character whose row it cannot tell) then gives the offset from the character to its sextet.
// Returns the groups decoded, which stop 32 bytes short of the output's end since each store
// writes 32; `invalid` is set when any character decoded was outside the alphabet.
__attribute__((target("avx2"))) std::size_t DecodeWideGroups(const char* in, std::size_t groups,
                                                              unsigned char* out, std::size_t outSize,
                                                              bool& invalid) {
    const __m256i lowBits = _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A,
                                             0x1B, 0x1B, 0x1B, 0x1A, 0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                                             0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
    const __m256i highBits = _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10,
                                              0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08,
                                              0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
    const __m256i offsets = _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 19, 4,
                                             -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i slash = _mm256_set1_epi8('/');
    // Sextet pairs into 12 bits, then pairs of those into 24, then the three bytes of each group
    // in order, and the two lanes' 12 bytes side by side.
    const __m256i pairSextets = _mm256_set1_epi32(0x01400140);
    const __m256i pairHalves = _mm256_set1_epi32(0x00011000);
    const __m256i groupBytes = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0, 6, 5,
                                                4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    const __m256i laneWords = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
    __m256i bad = _mm256_setzero_si256();
    std::size_t done = 0;
    while (done + 8 <= groups && done * 3 + 32 <= outSize) {
        const __m256i chars = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + done * 4));
        const __m256i high = _mm256_and_si256(_mm256_srli_epi32(chars, 4), nibble);
        const __m256i low = _mm256_and_si256(chars, nibble);
        bad = _mm256_or_si256(bad, _mm256_and_si256(_mm256_shuffle_epi8(lowBits, low),
                                                    _mm256_shuffle_epi8(highBits, high)));
        const __m256i row = _mm256_add_epi8(_mm256_cmpeq_epi8(chars, slash), high);
        const __m256i sextets = _mm256_add_epi8(chars, _mm256_shuffle_epi8(offsets, row));
        const __m256i words = _mm256_madd_epi16(_mm256_maddubs_epi16(sextets, pairSextets), pairHalves);
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(words, groupBytes), laneWords);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + done * 3), bytes);
        done += 8;
    }
    if (!_mm256_testz_si256(bad, bad)) invalid = true;
    return done;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// A group's four sextets into its three bytes; the sign bit of `invalid` says whether any
// character was outside the alphabet.
void DecodeGroup(const char* in, unsigned char* out, int& invalid) {
    const int a = SextetOf(in[0]), b = SextetOf(in[1]), c = SextetOf(in[2]), d = SextetOf(in[3]);
    invalid |= a | b | c | d;
    const std::uint32_t bits = (static_cast<std::uint32_t>(a & 63) << 18) | (static_cast<std::uint32_t>(b & 63) << 12) |
                               (static_cast<std::uint32_t>(c & 63) << 6) | static_cast<std::uint32_t>(d & 63);
    out[0] = static_cast<unsigned char>(bits >> 16);
    out[1] = static_cast<unsigned char>(bits >> 8);
    out[2] = static_cast<unsigned char>(bits);
}

// One pass that checks and decodes: a catalogue's stored text is megabytes of Base64.
template <class Bytes>
std::optional<Bytes> DecodeAs(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    const std::size_t groups = text.size() / 4;
    const bool padded = !text.empty() && text.back() == '=';
    const std::size_t padding = padded ? (text[text.size() - 2] == '=' ? 2 : 1) : 0;
    Bytes out;
    const std::size_t size = groups * 3 - padding;
    if constexpr (std::is_same_v<Bytes, std::string>) out.reserve(size + Base64::SparePastEnd);
    out.resize(size);
    if (groups == 0) return out;
    auto* target = reinterpret_cast<std::uint8_t*>(out.data());
    const std::size_t whole = groups - 1;
    if (!Base64::DecodeGroups(text.substr(0, whole * 4), target, out.size())) return std::nullopt;
    if (!Base64::DecodeLastGroup(text.substr(whole * 4), target + whole * 3)) return std::nullopt;
    return out;
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::string block;
    for (std::size_t offset = 0; offset < bytes.size(); offset += EncodeChunk) {
        std::size_t length = std::min(EncodeChunk, bytes.size() - offset);
        // EVP_EncodeBlock writes a terminating NUL after the groups.
        block.resize((length + 2) / 3 * 4 + 1);
        int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(block.data()), bytes.data() + offset,
                                      static_cast<int>(length));
        out.append(block.data(), static_cast<std::size_t>(written));
    }
    return out;
}

std::string Base64::Encode(std::string_view text) {
    return Encode(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    return DecodeAs<std::vector<std::uint8_t>>(text);
}

std::optional<std::string> Base64::DecodeText(std::string_view text) { return DecodeAs<std::string>(text); }

bool Base64::DecodeGroups(std::string_view groups, std::uint8_t* out, std::size_t room) {
    const std::size_t count = groups.size() / 4;
    if (groups.size() % 4 != 0 || room < count * 3) return false;
    std::size_t group = 0;
#ifdef WOBBLO_BASE64_AVX2
    if (HasAvx2()) {
        bool wideInvalid = false;
        group = DecodeWideGroups(groups.data(), count, out, room, wideInvalid);
        if (wideInvalid) return false;
    }
#endif
    int invalid = 0;
    for (; group < count; ++group) DecodeGroup(groups.data() + group * 4, out + group * 3, invalid);
    return invalid >= 0;
}

std::optional<std::size_t> Base64::DecodeLastGroup(std::string_view group, std::uint8_t* out) {
    if (group.size() != 4) return std::nullopt;
    const std::size_t padding = group[3] != '=' ? 0 : group[2] == '=' ? 2 : 1;
    if (padding == 0) {
        int invalid = 0;
        DecodeGroup(group.data(), out, invalid);
        if (invalid < 0) return std::nullopt;
        return 3;
    }
    const int a = SextetOf(group[0]), b = SextetOf(group[1]), c = padding == 1 ? SextetOf(group[2]) : 0;
    if ((a | b | c) < 0) return std::nullopt;
    // Padding leaves 4 (two "=") or 2 (one "=") bits of the last character unused.
    const int last = padding == 2 ? b : c;
    if ((last & (padding == 2 ? 0x0F : 0x03)) != 0) return std::nullopt;
    const std::uint32_t bits = (static_cast<std::uint32_t>(a) << 18) | (static_cast<std::uint32_t>(b) << 12) |
                               (static_cast<std::uint32_t>(c) << 6);
    out[0] = static_cast<unsigned char>(bits >> 16);
    if (padding == 1) out[1] = static_cast<unsigned char>(bits >> 8);
    return 3 - padding;
}

}  // namespace engine
