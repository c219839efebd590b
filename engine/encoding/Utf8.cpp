#include "engine/encoding/Utf8.hpp"

#include <cstdint>
#include <cstring>

namespace engine {
namespace {

// Eight bytes at a time: a document of megabytes is nearly all ASCII.
bool EightAsciiAt(std::string_view text, std::size_t at) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    return (word & 0x8080808080808080ull) == 0;
}

// The length of the well-formed sequence at `at`, or 0 with `bad` set to the bytes of the maximal
// subpart that must be replaced (at least one).
std::size_t SequenceAt(std::string_view text, std::size_t at, std::size_t& bad) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    bad = 1;
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;       // overlong
        else if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;       // overlong
        else if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= text.size()) return 0;
        const unsigned char next = byte(at + i);
        const unsigned char min = i == 1 ? low : 0x80, max = i == 1 ? high : 0xBF;
        if (next < min || next > max) return 0;
        bad = i + 1;
    }
    return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    std::size_t bad = 0;
    for (std::size_t at = 0; at < text.size();) {
        // Runs of ASCII are the common case and need no decoding.
        if (at + 8 <= text.size() && EightAsciiAt(text, at)) {
            at += 8;
            continue;
        }
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = SequenceAt(text, at, bad);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::size_t RepairUtf8(std::string& text) {
    if (IsValidUtf8(text)) return 0;
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string repaired;
    repaired.reserve(text.size() + 16);
    std::size_t replaced = 0, bad = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceAt(text, at, bad);
        if (length > 0) {
            repaired.append(text, at, length);
            at += length;
        } else {
            repaired.append(kReplacement);
            ++replaced;
            at += bad;
        }
    }
    text = std::move(repaired);
    return replaced;
}

}  // namespace engine
