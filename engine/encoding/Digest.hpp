#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace engine {

// Message digests through OpenSSL's EVP interface.
class Digest {
public:
    using Md5Bytes = std::array<std::uint8_t, 16>;
    using Sha256Bytes = std::array<std::uint8_t, 32>;

    // Both throw std::runtime_error only when OpenSSL itself fails (no provider for the algorithm).
    static Md5Bytes Md5(std::span<const std::uint8_t> bytes);
    static Sha256Bytes Sha256(std::span<const std::uint8_t> bytes);

    // Two upper-case hexadecimal digits per byte.
    static std::string ToHex(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
