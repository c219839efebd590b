/*
 * Computes MD5 and SHA-256 digests through OpenSSL, in one call or, for MD5, also piece by piece,
 * and writes bytes as hexadecimal. One-shot digests share Compute, while Md5Stream keeps one
 * context from construction through Update to Final. Both MD5 paths use the same cached algorithm,
 * and a reported OpenSSL failure becomes a std::runtime_error.
 */
#include "engine/encoding/Digest.hpp"

#include <openssl/evp.h>

#include <stdexcept>

namespace engine {
namespace {

// Size must equal the algorithm's digest length, 16 bytes for MD5 and 32 for SHA-256; a mismatch
// throws.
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

const EVP_MD* Md5Algorithm() {
    // Initialised once even when several threads arrive together. A failed lookup is kept too, as
    // null, and makes later callers throw.
    static const EVP_MD* const md5 = Fetched("MD5");
    return md5;
}

}  // namespace

Digest::Md5Bytes Digest::Md5(std::span<const std::uint8_t> bytes) { return Compute<16>(Md5Algorithm(), bytes); }

Md5Stream::Md5Stream() : _context(EVP_MD_CTX_new()) {
    auto* context = static_cast<EVP_MD_CTX*>(_context);
    if (context == nullptr || Md5Algorithm() == nullptr || EVP_DigestInit_ex(context, Md5Algorithm(), nullptr) != 1) {
        // The destructor does not run when the constructor throws, so the context is freed here;
        // freeing null does nothing.
        EVP_MD_CTX_free(context);
        throw std::runtime_error("OpenSSL digest failed");
    }
}

Md5Stream::~Md5Stream() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(_context)); }

void Md5Stream::Update(std::span<const std::uint8_t> bytes) {
    if (EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(_context), bytes.data(), bytes.size()) != 1)
        throw std::runtime_error("OpenSSL digest failed");
}

Digest::Md5Bytes Md5Stream::Final() {
    Digest::Md5Bytes digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(_context), digest.data(), &length) != 1 || length != digest.size())
        throw std::runtime_error("OpenSSL digest failed");
    return digest;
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
        // High half first: 0x3A gives '3', then 'A'.
        out.push_back(Digits[byte >> 4]);
        out.push_back(Digits[byte & 0x0F]);
    }
    return out;
}

}  // namespace engine
