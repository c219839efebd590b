/*
 * Compares MD5 and SHA-256 digests with known values and checks that MD5 fed in pieces equals MD5
 * of the whole.
 */
#include "engine/encoding/Digest.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace engine {
namespace {

std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(DigestTest, MatchesTheKnownDigestsInUpperCaseHex) {
    EXPECT_EQ(Digest::ToHex(Digest::Md5(BytesOf(""))), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Digest::ToHex(Digest::Md5(BytesOf("abc"))), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Digest::ToHex(Digest::Sha256(BytesOf("abc"))),
              "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
}

TEST(DigestTest, Md5OfPiecesIsTheMd5OfTheWhole) {
    std::vector<std::uint8_t> bytes(1000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    const std::span<const std::uint8_t> all(bytes);
    // MD5 works on blocks of 64 bytes, so these sizes fall short of a block, match it and exceed
    // it. With 999 the last piece is a single byte, which is why the piece length is capped by
    // what remains.
    for (std::size_t piece : {1u, 7u, 64u, 999u, 1000u}) {
        Md5Stream md5;
        for (std::size_t at = 0; at < all.size(); at += piece) md5.Update(all.subspan(at, std::min(piece, all.size() - at)));
        EXPECT_EQ(md5.Final(), Digest::Md5(all)) << piece;
    }
    // A stream that was never updated must give the digest of empty input.
    Md5Stream nothing;
    EXPECT_EQ(Digest::ToHex(nothing.Final()), "D41D8CD98F00B204E9800998ECF8427E");
}

}  // namespace
}  // namespace engine
