#include "engine/encoding/Digest.hpp"

#include <openssl/evp.h>

#include <stdexcept>

namespace engine {
namespace {

template <std::size_t Size>
std::array<std::uint8_t, Size> Compute(const EVP_MD* algorithm, std::span<const std::uint8_t> bytes) {
    std::array<std::uint8_t, Size> digest{};
    unsigned int length = 0;
    if (algorithm == nullptr ||
        EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, algorithm, nullptr) != 1 || length != Size) {
        throw std::runtime_error("OpenSSL digest failed");
    }
    return digest;
}

// OpenSSL looks a built-in algorithm up in its providers at every digest, which costs more than
// hashing a short text such as a URL; the one looked up once serves every call, on any thread.
const EVP_MD* Fetched(const char* name) {
    return EVP_MD_fetch(nullptr, name, nullptr);
}

}  // namespace

Digest::Md5Bytes Digest::Md5(std::span<const std::uint8_t> bytes) {
    static const EVP_MD* const md5 = Fetched("MD5");
    return Compute<16>(md5, bytes);
}

Digest::Sha256Bytes Digest::Sha256(std::span<const std::uint8_t> bytes) {
    static const EVP_MD* const sha256 = Fetched("SHA256");
    return Compute<32>(sha256, bytes);
}

std::string Digest::ToHex(std::span<const std::uint8_t> bytes) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        out.push_back(Digits[byte >> 4]);
        out.push_back(Digits[byte & 0x0F]);
    }
    return out;
}

}  // namespace engine
