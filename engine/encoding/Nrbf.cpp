/*
 * Writes and reads a small binary stream: a 17-byte header, one record holding either a text or a
 * byte array, and an end byte. Serialize appends these parts in order. Deserialize and TextIn both
 * go through ReadRoot, which moves a Reader across the input and hands back a view into it, so
 * they judge a stream alike and differ in whether they copy. TextPlaceIn shares the header step
 * but stops after the length prefix, since it sees only the beginning of a stream. A failed read
 * ends the parse with std::nullopt.
 */
#include "engine/encoding/Nrbf.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

constexpr std::uint8_t SerializedStreamHeader = 0;
constexpr std::uint8_t BinaryObjectString = 6;
constexpr std::uint8_t ArraySinglePrimitive = 15;
constexpr std::uint8_t MessageEnd = Nrbf::StreamEnd;
constexpr std::uint8_t PrimitiveByte = 2;
constexpr std::int32_t RootObjectId = 1;
constexpr std::size_t MaxLengthPrefixBytes = 5;

// Low byte first, whatever the machine's own byte order: 1 becomes 01 00 00 00 and -1 becomes FF
// FF FF FF. The shift works on an unsigned copy so that negative values need no special case.
void PutInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

// One byte and four int32 values, 17 bytes in all. ReadRecordType expects the same values in the
// same order, so the two must change together.
void PutHeader(std::vector<std::uint8_t>& out) {
    out.push_back(SerializedStreamHeader);
    PutInt32(out, RootObjectId);
    PutInt32(out, -1);
    PutInt32(out, 1);
    PutInt32(out, 0);
}

// The test comes before the cast, which would otherwise turn a size of 2^31 into a negative
// length.
std::int32_t CheckedLength(std::size_t size) {
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("value too large for an NRBF stream");
    }
    return static_cast<std::int32_t>(size);
}

// A cursor over bytes it does not own. The position never passes the end, because each read first
// compares its need with Remaining(), and so that subtraction cannot wrap.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    std::size_t Remaining() const { return _bytes.size() - _position; }

    std::optional<std::uint8_t> Byte() {
        if (Remaining() < 1) return std::nullopt;
        return _bytes[_position++];
    }

    std::optional<std::int32_t> Int32() {
        // Four bytes or nothing: on a short input the position stays where it was.
        if (Remaining() < 4) return std::nullopt;
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(_bytes[_position++]) << (8 * i);
        return static_cast<std::int32_t>(bits);
    }

    // A byte that does not match is consumed all the same, so a caller gives up after a failure
    // instead of trying another value.
    bool Expect(std::uint8_t value) {
        auto read = Byte();
        return read && *read == value;
    }

    bool ExpectInt32(std::int32_t value) {
        auto read = Int32();
        return read && *read == value;
    }

    // Seven bits per byte, low group first, at most five bytes for a non-negative int32.
    std::optional<std::int32_t> LengthPrefix() {
        // The bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
        std::uint32_t length = 0;
        for (std::size_t index = 0; index < MaxLengthPrefixBytes; ++index) {
            auto read = Byte();
            if (!read) return std::nullopt;
            std::uint8_t group = *read & 0x7F;
            // Four groups fill bits 0 to 27, which leaves bits 28 to 30 for the fifth byte.
            // Anything above 0x07 would reach the sign bit or beyond, or announce a sixth byte.
            if (index == MaxLengthPrefixBytes - 1 && *read > 0x07) return std::nullopt;
            length |= static_cast<std::uint32_t>(group) << (7 * index);
            if ((*read & 0x80) == 0) {
                // A zero final group after the first byte means a longer form than needed.
                if (index > 0 && group == 0) return std::nullopt;
                return static_cast<std::int32_t>(length);
            }
        }
        return std::nullopt;
    }

    std::size_t Position() const { return _position; }

    std::optional<std::span<const std::uint8_t>> Take(std::int32_t count) {
        // An array's count arrives as a raw int32 and may be negative. Comparing with what
        // remains, rather than adding to the position, leaves no sum that could overflow.
        if (count < 0 || static_cast<std::size_t>(count) > Remaining()) return std::nullopt;
        auto taken = _bytes.subspan(_position, static_cast<std::size_t>(count));
        _position += static_cast<std::size_t>(count);
        return taken;
    }

private:
    std::span<const std::uint8_t> _bytes;
    std::size_t _position = 0;
};

}  // namespace

std::vector<std::uint8_t> Nrbf::Serialize(const NrbfValue& value) {
    std::vector<std::uint8_t> out;
    if (const auto* text = std::get_if<std::string>(&value)) {
        auto length = static_cast<std::uint32_t>(CheckedLength(text->size()));
        // The header, then record type and object id (1 + 4), the longest length prefix, the text
        // and the end byte.
        out.reserve(17 + 5 + 5 + text->size() + 1);
        PutHeader(out);
        out.push_back(BinaryObjectString);
        PutInt32(out, RootObjectId);
        // The body runs at least once, so an empty text still gets its single zero length byte. A
        // length of 300 is written as AC, with the top bit saying that more follows, then 02.
        do {
            auto group = static_cast<std::uint8_t>(length & 0x7F);
            length >>= 7;
            out.push_back(length != 0 ? static_cast<std::uint8_t>(group | 0x80) : group);
        } while (length != 0);
        out.insert(out.end(), text->begin(), text->end());
    } else {
        const auto& array = std::get<std::vector<std::uint8_t>>(value);
        std::int32_t count = CheckedLength(array.size());
        // The 10 bytes are record type, object id, count and element type: 1 + 4 + 4 + 1.
        out.reserve(17 + 10 + array.size() + 1);
        PutHeader(out);
        out.push_back(ArraySinglePrimitive);
        PutInt32(out, RootObjectId);
        PutInt32(out, count);
        out.push_back(PrimitiveByte);
        out.insert(out.end(), array.begin(), array.end());
    }
    out.push_back(MessageEnd);
    return out;
}

namespace {

// The payload points into the bytes given to ReadRoot and is valid only as long as they are.
struct Root {
    std::uint8_t recordType;
    std::span<const std::uint8_t> payload;
};

// The header and the root record's type and object id.
std::optional<std::uint8_t> ReadRecordType(Reader& reader) {
    if (!reader.Expect(SerializedStreamHeader) || !reader.ExpectInt32(RootObjectId) || !reader.ExpectInt32(-1) ||
        !reader.ExpectInt32(1) || !reader.ExpectInt32(0)) {
        return std::nullopt;
    }
    auto recordType = reader.Byte();
    if (!recordType || !reader.ExpectInt32(RootObjectId)) return std::nullopt;
    return recordType;
}

// The one record of a stream, checked from the header to the end.
std::optional<Root> ReadRoot(std::span<const std::uint8_t> bytes) {
    Reader reader(bytes);
    auto recordType = ReadRecordType(reader);
    if (!recordType) return std::nullopt;

    std::optional<std::span<const std::uint8_t>> payload;
    if (*recordType == BinaryObjectString) {
        auto length = reader.LengthPrefix();
        if (!length) return std::nullopt;
        payload = reader.Take(*length);
    } else if (*recordType == ArraySinglePrimitive) {
        auto count = reader.Int32();
        if (!count || !reader.Expect(PrimitiveByte)) return std::nullopt;
        payload = reader.Take(*count);
    } else {
        return std::nullopt;
    }
    // The order matters: the end byte is looked for only once the payload has been taken, and only
    // after it can a remainder of zero mean that nothing trails the stream.
    if (!payload || !reader.Expect(MessageEnd) || reader.Remaining() != 0) return std::nullopt;
    return Root{*recordType, *payload};
}

}  // namespace

std::optional<NrbfValue> Nrbf::Deserialize(std::span<const std::uint8_t> bytes) {
    std::optional<Root> root = ReadRoot(bytes);
    if (!root) return std::nullopt;
    // From a pointer and a length the copy is one memcpy; from byte iterators it goes byte by byte.
    if (root->recordType == BinaryObjectString)
        return NrbfValue(std::in_place_type<std::string>, reinterpret_cast<const char*>(root->payload.data()),
                         root->payload.size());
    return NrbfValue(std::in_place_type<std::vector<std::uint8_t>>, root->payload.begin(), root->payload.end());
}

std::optional<std::string_view> Nrbf::TextIn(std::span<const std::uint8_t> bytes) {
    std::optional<Root> root = ReadRoot(bytes);
    if (!root || root->recordType != BinaryObjectString) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(root->payload.data()), root->payload.size());
}

std::optional<Nrbf::TextPlace> Nrbf::TextPlaceIn(std::span<const std::uint8_t> head) {
    // Cutting a longer input to TextHeadBytes makes the answer the same whether the caller passes
    // the head or the whole stream. The 27 bytes cover the header (17), type and id (5) and the
    // longest prefix (5).
    Reader reader(head.first(std::min(head.size(), TextHeadBytes)));
    auto recordType = ReadRecordType(reader);
    if (!recordType || *recordType != BinaryObjectString) return std::nullopt;
    auto length = reader.LengthPrefix();
    if (!length) return std::nullopt;
    // The reader now stands just past the prefix. For the text "abc" that is offset 17 + 5 + 1 =
    // 23 and length 3. Neither the text nor the end byte has been looked at.
    return TextPlace{reader.Position(), static_cast<std::size_t>(*length)};
}

}  // namespace engine
