#include "engine/encoding/Base64.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace engine {
namespace {

// OpenSSL takes int lengths; large inputs go through in whole groups of this size.
constexpr std::size_t EncodeChunk = 3 * (1 << 20);

constexpr std::array<std::int8_t, 256> SextetTable() {
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 26; ++i) {
        table['A' + i] = static_cast<std::int8_t>(i);
        table['a' + i] = static_cast<std::int8_t>(i + 26);
    }
    for (int i = 0; i < 10; ++i) table['0' + i] = static_cast<std::int8_t>(i + 52);
    table['+'] = 62;
    table['/'] = 63;
    return table;
}

// A table, so that checking a text of megabytes is one load a character.
constexpr std::array<std::int8_t, 256> Sextets = SextetTable();

int SextetOf(char c) { return Sextets[static_cast<unsigned char>(c)]; }

// One pass that checks and decodes: a catalogue's stored text is megabytes of Base64.
template <class Bytes>
std::optional<Bytes> DecodeAs(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    const std::size_t whole = (text.size() - (padding > 0 ? 4 : 0)) / 4;
    Bytes out;
    out.resize(whole * 3 + (padding == 1 ? 2 : padding == 2 ? 1 : 0));
    auto* target = reinterpret_cast<unsigned char*>(out.data());
    int invalid = 0;
    for (std::size_t group = 0; group < whole; ++group) {
        const char* in = text.data() + group * 4;
        const int a = SextetOf(in[0]), b = SextetOf(in[1]), c = SextetOf(in[2]), d = SextetOf(in[3]);
        invalid |= a | b | c | d;
        const std::uint32_t bits = (static_cast<std::uint32_t>(a & 63) << 18) | (static_cast<std::uint32_t>(b & 63) << 12) |
                                   (static_cast<std::uint32_t>(c & 63) << 6) | static_cast<std::uint32_t>(d & 63);
        target[0] = static_cast<unsigned char>(bits >> 16);
        target[1] = static_cast<unsigned char>(bits >> 8);
        target[2] = static_cast<unsigned char>(bits);
        target += 3;
    }
    if (padding > 0) {
        const char* in = text.data() + whole * 4;
        const int a = SextetOf(in[0]), b = SextetOf(in[1]), c = padding == 1 ? SextetOf(in[2]) : 0;
        invalid |= a | b | c;
        // Padding leaves 4 (two "=") or 2 (one "=") bits of the last character unused.
        const int last = padding == 2 ? b : c;
        if ((last & (padding == 2 ? 0x0F : 0x03)) != 0) return std::nullopt;
        const std::uint32_t bits = (static_cast<std::uint32_t>(a & 63) << 18) | (static_cast<std::uint32_t>(b & 63) << 12) |
                                   (static_cast<std::uint32_t>(c & 63) << 6);
        target[0] = static_cast<unsigned char>(bits >> 16);
        if (padding == 1) target[1] = static_cast<unsigned char>(bits >> 8);
    }
    if (invalid < 0) return std::nullopt;
    return out;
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
    return DecodeAs<std::vector<std::uint8_t>>(text);
}

std::optional<std::string> Base64::DecodeText(std::string_view text) { return DecodeAs<std::string>(text); }

}  // namespace engine
