#include "engine/encoding/JsonDepth.hpp"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// One byte of the text, the state carried from the bytes before it; false once too deep.
bool Step(char c, bool& inString, bool& escaped, int& depth, int limit) {
    if (escaped) {
        escaped = false;
        return true;
    }
    if (inString) {
        if (c == '\\') escaped = true;
        else if (c == '"') inString = false;
        return true;
    }
    switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{': return ++depth <= limit;
        case ']':
        case '}':
            if (depth > 0) --depth;
            break;
        default: break;
    }
    return true;
}

}  // namespace

bool JsonNestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    const char* data = text.data();
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: the quotes, backslashes and brackets among them are found at once,
    // then visited in order, each deciding how the ones after it count. A catalogue is mostly
    // short names and addresses, a quote every few bytes, so the block is not read again for each.
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const auto marks = [&bytes](char c) {
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
        };
        // '[' and ']' differ from '{' and '}' only in the bit 0x20, and no other byte gives either.
        const __m128i folded = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
        const unsigned quotes = marks('"'), backslashes = marks('\\');
        const unsigned opens = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(folded, _mm_set1_epi8('{'))));
        const unsigned closes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(folded, _mm_set1_epi8('}'))));
        unsigned pending = quotes | backslashes | opens | closes;
        if (escaped) {
            pending &= ~1u;
            escaped = false;
        }
        while (pending != 0) {
            const unsigned bit = pending & (0u - pending);
            pending &= pending - 1;
            if (inString) {
                if ((backslashes & bit) != 0) {
                    if (bit == 0x8000u) escaped = true;
                    else pending &= ~(bit << 1);
                } else if ((quotes & bit) != 0) {
                    inString = false;
                }
            } else if ((quotes & bit) != 0) {
                inString = true;
            } else if ((opens & bit) != 0) {
                if (++depth > limit) return false;
            } else if ((closes & bit) != 0) {
                if (depth > 0) --depth;
            }
        }
    }
#endif
    for (; i < text.size(); ++i)
        if (!Step(data[i], inString, escaped, depth, limit)) return false;
    return true;
}

}  // namespace engine
