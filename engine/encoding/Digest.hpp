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

// The MD5 of bytes that arrive in pieces, the same as Digest::Md5 of them all at once.
class Md5Stream {
public:
    // Throws std::runtime_error only when OpenSSL itself fails, as Digest does.
    Md5Stream();
    ~Md5Stream();
    Md5Stream(const Md5Stream&) = delete;
    Md5Stream& operator=(const Md5Stream&) = delete;

    void Update(std::span<const std::uint8_t> bytes);
    // The digest of everything given so far; nothing more may be given after it.
    Digest::Md5Bytes Final();

private:
    // OpenSSL's context, kept opaque so that its header stays out of every includer.
    void* _context;
};

}  // namespace engine
