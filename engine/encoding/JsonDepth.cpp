#include "engine/encoding/JsonDepth.hpp"

#include <cstdint>
#include <cstring>

namespace engine {
namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;

bool HasByte(std::uint64_t word, unsigned char c) {
    const std::uint64_t x = word ^ (kOnes * c);
    return ((x - kOnes) & ~x & (kOnes << 7)) != 0;
}

// Eight bytes inside a string with neither a quote nor a backslash among them, so none of them
// can end the string.
bool EightPlainAt(std::string_view text, std::size_t at) {
    if (at + 8 > text.size()) return false;
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    return !HasByte(word, '"') && !HasByte(word, '\\');
}

}  // namespace

bool JsonNestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Most of a document is the text of its strings: it is passed over eight bytes at a time.
        while (inString && EightPlainAt(text, i)) i += 8;
        if (i >= text.size()) break;
        const char c = text[i];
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
