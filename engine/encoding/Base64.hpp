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
};

}  // namespace engine
