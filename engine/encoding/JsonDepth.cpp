#include "engine/encoding/JsonDepth.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// The bytes that can change the state in a block of 16 starting at `at`, as a bit mask: inside a
// string a quote or a backslash, outside one a quote or a bracket. A catalogue is mostly short
// names and addresses between brackets, so the blocks are passed over in both states.
#if defined(__SSE2__)
constexpr std::size_t kBlock = 16;

unsigned Interesting(const char* at, bool inString) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i quote = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
    if (inString) {
        const __m128i backslash = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(quote, backslash)));
    }
    // '[' and ']' differ from '{' and '}' only in the bit 0x20, and no other byte gives either.
    const __m128i folded = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
    const __m128i brackets =
        _mm_or_si128(_mm_cmpeq_epi8(folded, _mm_set1_epi8('{')), _mm_cmpeq_epi8(folded, _mm_set1_epi8('}')));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(quote, brackets)));
}
#else
constexpr std::size_t kBlock = 8;
constexpr std::uint64_t kOnes = 0x0101010101010101ull;

std::uint64_t Marks(std::uint64_t word, unsigned char c) {
    const std::uint64_t x = word ^ (kOnes * c);
    return (x - kOnes) & ~x & (kOnes << 7);
}

// Only whether the block has one: the caller then reads it a byte at a time.
unsigned Interesting(const char* at, bool inString) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    std::uint64_t marks = Marks(word, '"');
    if (inString) marks |= Marks(word, '\\');
    else marks |= Marks(word | (kOnes * 0x20), '{') | Marks(word | (kOnes * 0x20), '}');
    return marks != 0 ? 1u : 0u;
}
#endif

}  // namespace

bool JsonNestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    const char* data = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        if (i + kBlock <= size) {
            const unsigned mask = Interesting(data + i, inString);
            if (mask == 0) {
                i += kBlock;
                continue;
            }
#if defined(__SSE2__)
            i += static_cast<std::size_t>(__builtin_ctz(mask));
#endif
        }
        const char c = data[i++];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > limit) return false;
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return true;
}

}  // namespace engine
