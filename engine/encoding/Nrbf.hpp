#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The two root objects the program ever serializes: a UTF-8 text and a byte array.
using NrbfValue = std::variant<std::string, std::vector<std::uint8_t>>;

// MS-NRBF binary serialization limited to a stream with one root object that is either a string
// (BinaryObjectString) or a byte array (ArraySinglePrimitive of bytes).
//
// Deserialize reads untrusted bytes and accepts exactly the streams Serialize produces: the fixed
// serialization header, one record with object id 1, the MessageEnd record, and nothing after it.
// Length prefixes must use the shortest 7-bit form. Anything else gives std::nullopt; it never
// throws and never allocates more than the input could hold. Because of that strictness a stream
// that deserializes serializes back to the very same bytes.
class Nrbf {
public:
    // Throws std::length_error for a payload beyond the format's 2^31 - 1 byte limit.
    static std::vector<std::uint8_t> Serialize(const NrbfValue& value);
    static std::optional<NrbfValue> Deserialize(std::span<const std::uint8_t> bytes);
    // The text of a stream whose root is a text, as Deserialize would read it, inside `bytes`
    // rather than copied out of them.
    static std::optional<std::string_view> TextIn(std::span<const std::uint8_t> bytes);

    // Where the text of a stream whose root is a text lies, told by the stream's first bytes: its
    // first TextHeadBytes, or all of a shorter stream. The stream holds that text, as TextIn reads
    // it, exactly when it is `offset + length + 1` bytes long and its last byte is StreamEnd.
    struct TextPlace {
        std::size_t offset;
        std::size_t length;
    };
    static std::optional<TextPlace> TextPlaceIn(std::span<const std::uint8_t> head);
    static constexpr std::size_t TextHeadBytes = 27;
    static constexpr std::uint8_t StreamEnd = 11;
};

}  // namespace engine
