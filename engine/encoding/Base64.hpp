#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// RFC 4648 Base64 (standard alphabet, "=" padding), no line breaks.
class Base64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    static std::string Encode(std::string_view text);

    // Strict: the length must be a multiple of four, only alphabet characters, at most two "="
    // and only at the end, and the unused bits before the padding must be zero. So every text
    // that decodes is exactly what Encode makes of the result.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
    // The same bytes, in a string with at least SparePastEnd bytes of capacity after them, so that
    // a parser that reads in wide blocks can read the text where it is.
    static std::optional<std::string> DecodeText(std::string_view text);
    static constexpr std::size_t SparePastEnd = 64;

    // The pieces of Decode, for a text that arrives in parts. Groups of four characters with no
    // padding among them, into three bytes each at `out`, of which `room` (at least three a group)
    // may be written; false when a character is outside the alphabet.
    static bool DecodeGroups(std::string_view groups, std::uint8_t* out, std::size_t room);
    // A text's last group, which may end in padding, into one to three bytes at `out`; none when
    // Decode would refuse it.
    static std::optional<std::size_t> DecodeLastGroup(std::string_view group, std::uint8_t* out);
};

}  // namespace engine
