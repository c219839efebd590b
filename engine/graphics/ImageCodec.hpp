#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/graphics/Texture.hpp"

namespace engine {

// PNG and JPEG to and from textures. Decoding takes bytes from anywhere (downloads, disk) and never
// trusts them: broken, truncated or oversized pictures give nullptr, never a crash.
class ImageCodec {
public:
    // Neither side may exceed this, and the picture may not exceed kMaxPixels, so that a hostile
    // header cannot make us allocate gigabytes.
    static constexpr int kMaxDimension = 16384;
    static constexpr long long kMaxPixels = 64LL * 1024 * 1024;

    // Tells the kind by its signature.
    static std::shared_ptr<Texture> Decode(std::span<const std::uint8_t> bytes);
    static std::shared_ptr<Texture> DecodePng(std::span<const std::uint8_t> bytes);
    // libpng alone, without the quicker path for ordinary pictures (DecodeSimplePng): what
    // DecodePng must equal.
    static std::shared_ptr<Texture> DecodePngWithLibpng(std::span<const std::uint8_t> bytes);
    static std::shared_ptr<Texture> DecodeJpeg(std::span<const std::uint8_t> bytes);
    static bool IsPng(std::span<const std::uint8_t> bytes);
    static bool IsJpeg(std::span<const std::uint8_t> bytes);

    static std::optional<std::vector<std::uint8_t>> EncodePng(const Texture& texture);
    // Quality from 1 to 100. JPEG has no alpha: pixels are taken as they are, alpha dropped.
    static std::optional<std::vector<std::uint8_t>> EncodeJpeg(const Texture& texture, int quality = 90);

    static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& path);
    static bool SavePng(const Texture& texture, const std::filesystem::path& path);
};

}  // namespace engine
