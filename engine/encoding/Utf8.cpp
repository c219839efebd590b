/*
 * Validates and repairs UTF-8, and steps through, counts, decodes and appends characters.
 * Validation and repair share SequenceAt, which applies the strict rules. Stepping backwards,
 * counting and decoding rest on Utf8Next, which goes only by the lead byte and the continuation
 * bytes after it, so they give an answer for ill-formed text too. All indexes are byte offsets,
 * not character numbers.
 */
#include "engine/encoding/Utf8.hpp"

#include <cstdint>
#include <cstring>

namespace engine {
namespace {

// Eight bytes at a time: a document of megabytes is nearly all ASCII.
bool EightAsciiAt(std::string_view text, std::size_t at) {
    // The copy allows any alignment of `at`. The caller must make sure that eight bytes are left.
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
    // These bounds narrow only the second byte, where overlong forms, surrogates and values past
    // the limit show; later bytes use the full continuation range.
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
        // 0x80 to 0xC1 and 0xF5 to 0xFF cannot start a sequence, so the single byte is the bad
        // part.
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= text.size()) return 0;
        const unsigned char next = byte(at + i);
        const unsigned char min = i == 1 ? low : 0x80, max = i == 1 ? high : 0xBF;
        if (next < min || next > max) return 0;
        // Counts the bytes accepted so far. In E2 82 41 the third byte fails with `bad` at 2, so
        // one replacement covers E2 82 and the 41 is read afresh as a letter.
        bad = i + 1;
    }
    return length;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length a lead byte announces, for editing: a stray byte is a character of its own.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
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
        // Catches ASCII in a block that also holds other bytes, and in the last seven bytes of the
        // text.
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
    // Replacing a single bad byte adds two bytes, so the spare 16 absorb eight of those before the
    // string has to grow.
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
            // `bad` is at least 1, so the loop moves on even where nothing could be decoded.
            at += bad;
        }
    }
    text = std::move(repaired);
    return replaced;
}

std::size_t Utf8Next(std::string_view text, std::size_t index) {
    if (index >= text.size()) return text.size();
    const std::size_t length = SequenceLength(static_cast<unsigned char>(text[index]));
    // Starting one past `index` guarantees progress, which the loop in Utf8Length relies on to
    // end.
    std::size_t end = index + 1;
    while (end < text.size() && end < index + length && IsContinuation(static_cast<unsigned char>(text[end]))) ++end;
    return end;
}

std::size_t Utf8Previous(std::string_view text, std::size_t index) {
    if (index == 0) return 0;
    if (index > text.size()) index = text.size();
    // Back up over continuation bytes to a lead byte whose sequence reaches `index`.
    std::size_t start = index - 1;
    for (std::size_t steps = 0; steps < 3 && start > 0 && IsContinuation(static_cast<unsigned char>(text[start])); ++steps)
        --start;
    // The bytes skipped may not belong to the lead byte found. With "a" followed by a stray 0x80
    // and `index` 2, `start` falls to 0, but the character there ends at 1, so the stray byte at 1
    // is the answer.
    return Utf8Next(text, start) == index ? start : index - 1;
}

std::size_t Utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i = Utf8Next(text, i)) ++count;
    return count;
}

char32_t Utf8Decode(std::string_view text, std::size_t index) {
    if (index >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[index]);
    const std::size_t end = Utf8Next(text, index);
    const std::size_t length = end - index;
    // ASCII and a byte standing alone come back as their own value.
    if (length == 1) return lead;
    // The mask strips the length marker from the lead byte. For E2 82 AC it is 0x0F, leaving 2;
    // the next bytes make 0x82 and then 0x20AC.
    char32_t c = lead & (0xFF >> (length + 1));
    for (std::size_t i = index + 1; i < end; ++i) c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    return c;
}

// The ranges are tested in rising order, so the first match is the shortest form, the only one
// IsValidUtf8 accepts. U+20AC becomes E2 82 AC.
void Utf8Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace engine
