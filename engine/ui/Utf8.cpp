/*
 * Steps through, counts, decodes and writes UTF-8 one character at a time. Utf8Next decides where
 * a character ends, and the stepping back, counting and decoding all go through it, so they agree
 * on ill-formed text too.
 */
#include "engine/ui/Utf8.hpp"

namespace engine {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // A continuation byte, or 0xF8 and above, cannot lead a sequence, so it stands alone.
    return 1;
}

}  // namespace

std::size_t Utf8Next(std::string_view text, std::size_t index) {
    if (index >= text.size()) return text.size();
    const std::size_t length = SequenceLength(static_cast<unsigned char>(text[index]));
    // The lead's length is only an upper limit: E2 82 followed by 'A' ends after two bytes, and
    // the 'A' starts the next character.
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
    // For E2 82 AC and index 3, start backs up to 0 and Utf8Next gives 3, so 0 is returned. For 41
    // 80 and index 2, Utf8Next from 0 gives 1, so the stray byte at 1 is returned.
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
    if (length == 1) return lead;
    // The mask keeps the lead's payload bits: for E2 82 AC it is 0x0F, giving 0x2, then 0x82, then
    // 0x20AC.
    char32_t c = lead & (0xFF >> (length + 1));
    for (std::size_t i = index + 1; i < end; ++i) c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    return c;
}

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
