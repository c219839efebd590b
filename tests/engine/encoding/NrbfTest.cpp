/*
 * Checks the byte format in which a single text or byte array is stored, by comparing with streams
 * built by hand. Serialize and Deserialize are tested against exact bytes, by round trip and with
 * damaged input. TextIn and TextPlaceIn locate the text inside a stream without the test decoding
 * it. The streams share the 17-byte Header, followed by one record and the end byte 0x0B.
 */
#include "engine/encoding/Nrbf.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <string>
#include <vector>

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Record type 0, root id 1, header id -1, version 1.0.
const Bytes Header{0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                   0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The caller gives the length prefix separately from the text, so that a test can also build a
// stream whose prefix is false or badly encoded.
Bytes TextStream(Bytes lengthPrefix, const std::string& text) {
    return Concat({Header, {0x06, 0x01, 0x00, 0x00, 0x00}, lengthPrefix, Bytes(text.begin(), text.end()), {0x0B}});
}

TEST(NrbfTest, TextIsABinaryObjectStringWithSevenBitLength) {
    EXPECT_EQ(Nrbf::Serialize(std::string("Hi")), TextStream({0x02}, "Hi"));
    EXPECT_EQ(Nrbf::Serialize(std::string()), TextStream({0x00}, ""));
    // 200 = 0b1'1001000: low seven bits with the continuation bit, then 1.
    std::string long200(200, 'x');
    EXPECT_EQ(Nrbf::Serialize(long200), TextStream({0xC8, 0x01}, long200));
}

TEST(NrbfTest, ByteArrayIsAnArraySinglePrimitiveOfBytes) {
    // Record 15, object id 1, count 3, primitive type 2 (byte), the bytes, MessageEnd.
    Bytes expected = Concat(
        {Header, {0x0F, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x01, 0x02, 0x03, 0x0B}});
    EXPECT_EQ(Nrbf::Serialize(Bytes{1, 2, 3}), expected);
}

TEST(NrbfTest, RoundTripsBothKinds) {
    // The sizes need more than one length byte: over 16383 characters take a three-byte prefix,
    // and 70000 does not fit in the low two bytes of the array count.
    std::string text = "{\"name\":\"Zoë\"}" + std::string(20000, 'a');
    Bytes array(70000);
    for (std::size_t i = 0; i < array.size(); ++i) array[i] = static_cast<std::uint8_t>(i * 7);
    for (const NrbfValue& value : {NrbfValue(text), NrbfValue(array), NrbfValue(std::string()), NrbfValue(Bytes())}) {
        auto back = Nrbf::Deserialize(Nrbf::Serialize(value));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, value);
    }
}

TEST(NrbfTest, RejectsAnythingButOneCompleteRecord) {
    Bytes valid = TextStream({0x02}, "Hi");
    Bytes headerChanged = valid;
    headerChanged[1] = 0x02;
    Bytes objectIdChanged = valid;
    // The header fills bytes 0 to 16, so byte 17 is the record type and byte 18 the low byte of
    // the object id.
    objectIdChanged[18] = 0x02;
    Bytes otherRecord = valid;
    otherRecord[17] = 0x05;
    Bytes wrongPrimitive = Concat({Header, {0x0F, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x08, 0x01, 0x0B}});
    Bytes negativeCount = Concat({Header, {0x0F, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x0B}});
    // The count is little-endian, so these bytes mean 2147483647 elements with none following. The
    // count has to be checked against the data that is there.
    Bytes hugeCount = Concat({Header, {0x0F, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0x02, 0x0B}});
    Bytes trailing = Concat({valid, {0x00}});
    Bytes noEnd(valid.begin(), valid.end() - 1);
    Bytes wrongEnd = valid;
    wrongEnd.back() = 0x0C;

    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Prefix bytes carry seven bits each, lowest first. FF FF FF FF 07 is 2147483647, the largest
    // int32, and fails for lack of data, while the same with 08 is already out of range. 82 00
    // means 2, which fits in one byte, so the longer spelling is refused even though the text
    // matches.
    const std::vector<Case> cases{
        {"empty", {}},
        {"header only", Header},
        {"truncated header", Bytes(Header.begin(), Header.end() - 1)},
        {"other header", headerChanged},
        {"other object id", objectIdChanged},
        {"other record type", otherRecord},
        {"length beyond the data", TextStream({0x7F}, "Hi")},
        {"huge length prefix", TextStream({0xFF, 0xFF, 0xFF, 0xFF, 0x07}, "Hi")},
        {"length prefix over five bytes", TextStream({0x80, 0x80, 0x80, 0x80, 0x80, 0x00}, "")},
        {"length prefix beyond int32", TextStream({0xFF, 0xFF, 0xFF, 0xFF, 0x08}, "")},
        {"longer length prefix than needed", TextStream({0x82, 0x00}, "Hi")},
        {"truncated length prefix", Concat({Header, {0x06, 0x01, 0x00, 0x00, 0x00, 0x80}})},
        {"array of another primitive", wrongPrimitive},
        {"negative array count", negativeCount},
        {"huge array count", hugeCount},
        {"bytes after MessageEnd", trailing},
        {"no MessageEnd", noEnd},
        {"other byte instead of MessageEnd", wrongEnd},
    };
    for (const Case& c : cases) EXPECT_FALSE(Nrbf::Deserialize(c.bytes).has_value()) << c.name;
}

// From a stream's first bytes alone, where its text lies, as TextIn finds it in the whole stream:
// for each length of the length prefix, and for the shortest stream, which is shorter than the head.
TEST(NrbfTest, TheTextsPlaceIsToldByTheStreamsHead) {
    // The lengths lie on both sides of the points where the prefix grows: 127 takes one byte, 128
    // two, 16384 three and 2097152 four. The text then starts at 17 + 5 + prefix bytes, which is
    // 23 for length 127 and 24 for 128.
    for (std::size_t length : {0u, 1u, 127u, 128u, 16383u, 16384u, 2097152u}) {
        const Bytes stream = Nrbf::Serialize(std::string(length, 'q'));
        const std::optional<std::string_view> text = Nrbf::TextIn(stream);
        ASSERT_TRUE(text);
        const auto place = Nrbf::TextPlaceIn(std::span(stream).first(std::min(stream.size(), Nrbf::TextHeadBytes)));
        ASSERT_TRUE(place) << length;
        // TextIn returns a view into the stream, so the distance between the two pointers is the
        // text's offset.
        EXPECT_EQ(place->offset, static_cast<std::size_t>(reinterpret_cast<const std::uint8_t*>(text->data()) - stream.data()));
        EXPECT_EQ(place->length, length);
        EXPECT_EQ(place->offset + place->length + 1, stream.size());
        EXPECT_EQ(stream.back(), Nrbf::StreamEnd);
    }
    Bytes headerChanged = TextStream({0x02}, "Hi");
    headerChanged[1] = 0x02;
    Bytes longerPrefix = TextStream({0x82, 0x00}, "Hi");
    // A byte array, a changed header, an overlong prefix and a stream that stops after its header
    // have no text place to tell.
    for (const Bytes& refused : {Nrbf::Serialize(Bytes{1, 2}), headerChanged, longerPrefix, Bytes(Header)})
        EXPECT_FALSE(Nrbf::TextPlaceIn(refused));
}

}  // namespace
}  // namespace engine
