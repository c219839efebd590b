/*
 * Compares MD5 and SHA-256 results for short texts, written as upper-case hex, with their
 * well-known digests.
 */
#include "engine/encoding/Digest.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace engine {
namespace {

// Returns a view without copying, so the text must outlive it; the string literals used here do.
std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(DigestTest, MatchesTheKnownDigestsInUpperCaseHex) {
    EXPECT_EQ(Digest::ToHex(Digest::Md5(BytesOf(""))), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Digest::ToHex(Digest::Md5(BytesOf("abc"))), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Digest::ToHex(Digest::Sha256(BytesOf("abc"))),
              "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
}

}  // namespace
}  // namespace engine
