#include "engine/encoding/Base64.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <cstddef>

namespace engine {
namespace {

// OpenSSL takes int lengths; large inputs go through in whole groups of this size.
constexpr std::size_t EncodeChunk = 3 * (1 << 20);
constexpr std::size_t DecodeChunk = 4 * (1 << 20);

int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::string block;
    for (std::size_t offset = 0; offset < bytes.size(); offset += EncodeChunk) {
        std::size_t length = std::min(EncodeChunk, bytes.size() - offset);
        // EVP_EncodeBlock writes a terminating NUL after the groups.
        block.resize((length + 2) / 3 * 4 + 1);
        int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(block.data()), bytes.data() + offset,
                                      static_cast<int>(length));
        out.append(block.data(), static_cast<std::size_t>(written));
    }
    return out;
}

std::string Base64::Encode(std::string_view text) {
    return Encode(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::size_t dataLength = text.size() - padding;
    for (std::size_t i = 0; i < dataLength; ++i) {
        if (SextetOf(text[i]) < 0) return std::nullopt;
    }
    if (padding > 0) {
        // Padding leaves 4 (two "=") or 2 (one "=") bits of the last character unused.
        int last = SextetOf(text[dataLength - 1]);
        int unusedMask = padding == 2 ? 0x0F : 0x03;
        if ((last & unusedMask) != 0) return std::nullopt;
    }

    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    std::size_t produced = 0;
    for (std::size_t offset = 0; offset < text.size(); offset += DecodeChunk) {
        std::size_t length = std::min(DecodeChunk, text.size() - offset);
        const auto* chunk = reinterpret_cast<const unsigned char*>(text.data() + offset);
        int written = EVP_DecodeBlock(out.data() + produced, chunk, static_cast<int>(length));
        if (written < 0) return std::nullopt;
        produced += static_cast<std::size_t>(written);
    }
    // EVP_DecodeBlock counts the padding positions as zero bytes.
    out.resize(produced - padding);
    return out;
}

}  // namespace engine
