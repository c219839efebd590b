#include "app/core/UnreadableDecoder.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/core/Utilities.hpp"
#include "engine/encoding/Base64.hpp"
#include "engine/encoding/Nrbf.hpp"

namespace wobblo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The file fed in pieces of `piece` bytes, as it is read.
std::optional<std::string> DecodeInPieces(const Bytes& file, std::size_t piece) {
    UnreadableDecoder decoder(file.size());
    for (std::size_t got = std::min(piece, file.size()); got < file.size(); got = std::min(got + piece, file.size()))
        decoder.Feed(std::span(file).first(got));
    return decoder.Finish(file);
}

// Every way of feeding the file gives what the one-shot decoder gives.
void ExpectAsDecodeUnreadable(const Bytes& file, const std::string& what) {
    const std::optional<std::string> expected = Utilities::DecodeUnreadable(file);
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{64}, std::size_t{4096}, file.size() + 1}) {
        const std::optional<std::string> decoded = DecodeInPieces(file, piece);
        ASSERT_EQ(decoded, expected) << what << ", pieces of " << piece;
        if (decoded) {
            EXPECT_GE(decoded->capacity() - decoded->size(), engine::Base64::SparePastEnd) << what;
        }
    }
}

std::string TextOfLength(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char>(' ' + (i * 37) % 95));
    return text;
}

// Lengths 0 to 200 take every padding, the texts decoded whole at the end and the first that are
// decoded as they come, and the wide decoding's groups of eight; the longer ones many pieces.
TEST(UnreadableDecoderTest, DecodesWhatTheOneShotDecoderDecodes) {
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length <= 200; ++length) lengths.push_back(length);
    for (std::size_t length : {1000u, 65536u, 300001u}) lengths.push_back(length);
    for (std::size_t length : lengths) {
        const std::string text = TextOfLength(length);
        const Bytes file = Utilities::EncodeUnreadable(text);
        ASSERT_EQ(Utilities::DecodeUnreadable(file), text);
        ExpectAsDecodeUnreadable(file, "length " + std::to_string(length));
    }
}

// Files it did not make: each character and byte changed, cut short, grown, and the forms the
// strict decoder refuses. Both decoders agree on each, whether they refuse it or not.
TEST(UnreadableDecoderTest, RefusesWhatTheOneShotDecoderRefuses) {
    for (std::size_t length : {0u, 1u, 2u, 3u, 10u, 26u, 27u, 28u, 100u}) {
        const Bytes file = Utilities::EncodeUnreadable(TextOfLength(length));
        for (std::size_t at = 0; at < file.size(); ++at) {
            for (std::uint8_t replacement : {std::uint8_t('!'), std::uint8_t('='), std::uint8_t('A'),
                                             static_cast<std::uint8_t>(file[at] ^ 0x01)}) {
                Bytes changed = file;
                changed[at] = replacement;
                ExpectAsDecodeUnreadable(changed, "length " + std::to_string(length) + ", byte " + std::to_string(at));
            }
        }
        for (std::size_t cut = 1; cut <= 5 && cut <= file.size(); ++cut)
            ExpectAsDecodeUnreadable(Bytes(file.begin(), file.end() - static_cast<std::ptrdiff_t>(cut)), "cut short");
        Bytes grown = file;
        grown.push_back(engine::Nrbf::StreamEnd);
        ExpectAsDecodeUnreadable(grown, "grown");
    }
    const std::string json(100, 'j');
    const std::vector<std::pair<const char*, Bytes>> forms{
        {"outer byte array", engine::Nrbf::Serialize(Bytes{1, 2})},
        {"outer text not Base64", engine::Nrbf::Serialize(std::string(80, '!'))},
        {"outer text not whole groups", engine::Nrbf::Serialize(std::string(81, 'A'))},
        {"padding in the middle", engine::Nrbf::Serialize(std::string(40, 'A') + "==" + std::string(38, 'A'))},
        {"bits after the padding", engine::Nrbf::Serialize(engine::Base64::Encode(engine::Nrbf::Serialize(json)).substr(0, 184) + "QR==")},
        {"inner byte array", engine::Nrbf::Serialize(engine::Base64::Encode(engine::Nrbf::Serialize(Bytes(100, 7))))},
        {"inner not serialized", engine::Nrbf::Serialize(engine::Base64::Encode(std::string_view(json)))},
        {"empty", Bytes()},
    };
    for (const auto& [what, file] : forms) {
        EXPECT_FALSE(Utilities::DecodeUnreadable(file)) << what;
        ExpectAsDecodeUnreadable(file, what);
    }
}

}  // namespace
}  // namespace wobblo
