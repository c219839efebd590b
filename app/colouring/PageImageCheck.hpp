#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace wobblo {

// Pictures larger than this on either side are refused: a page never needs more, and decoding one
// would take memory the device may not have.
inline constexpr int kMaxPageImageSide = 4096;

struct ImageSize {
    int width = 0;
    int height = 0;
    bool operator==(const ImageSize&) const = default;
};

// The size a PNG or JPEG file declares in its header, read without decoding; none for anything
// else or a header cut short.
std::optional<ImageSize> ImageHeaderSize(std::span<const std::uint8_t> bytes);

// Checks the cached pictures of a page before the canvas gets them: each must be a picture, decode
// in full and stay within kMaxPageImageSide, and a region map must match its outline's size. A page
// that fails loses its cached pictures (on disk and in memory), so the next tap downloads them
// again. Returns why it failed, or none; empty URLs are skipped.
std::optional<std::string> CheckPageImages(const std::string& outlineUrl, const std::string& regionUrl);

}  // namespace wobblo
