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

}  // namespace

Digest::Md5Bytes Digest::Md5(std::span<const std::uint8_t> bytes) { return Compute<16>(EVP_md5(), bytes); }

Digest::Sha256Bytes Digest::Sha256(std::span<const std::uint8_t> bytes) { return Compute<32>(EVP_sha256(), bytes); }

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
