/*
 * Decides whether a page's outline and region pictures can be opened, and throws both away when
 * they cannot. The checks run from cheap to costly: first the size in each file's header, then a
 * full decode of both, then a comparison of their sizes. The first fault ends the checks and is
 * returned as text; no value means that both pictures passed.
 */
#include "app/colouring/PageImageCheck.hpp"

#include <fstream>
#include <vector>

#include "app/content/FileManager.hpp"
#include "engine/graphics/ImageCodec.hpp"

namespace wobblo {

namespace {

// The first byte weighs most: 00 00 04 00 gives 1024. The caller must make sure that all the bytes
// asked for are there, and at most four fit the result.
std::uint32_t BigEndian(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | b[at + i];
    return value;
}

std::optional<ImageSize> PngSize(std::span<const std::uint8_t> b) {
    // A PNG has 8 signature bytes, then a chunk length and the chunk name at 12. The width follows
    // at 16 and the height at 20, so 24 bytes are needed.
    if (b.size() < 24 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
    return ImageSize{static_cast<int>(BigEndian(b, 16, 4)), static_cast<int>(BigEndian(b, 20, 4))};
}

std::optional<ImageSize> JpegSize(std::span<const std::uint8_t> b) {
    // Starts behind the two bytes that open every JPEG; the caller has already recognised the
    // format.
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return std::nullopt;
        const std::uint8_t marker = b[at + 1];
        // Extra FF bytes may fill the space before a marker, so this steps one byte on and looks
        // again.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // Markers without a length.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const std::uint32_t length = BigEndian(b, at + 2, 2);
        // The frame headers lie between C0 and CF, but C4, C8 and CC in that range are other
        // segments and carry no picture size.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The height sits at offsets 5 and 6 and the width at 7 and 8, so nine bytes from the
            // marker must be present.
            if (at + 9 > b.size()) return std::nullopt;
            return ImageSize{static_cast<int>(BigEndian(b, at + 7, 2)), static_cast<int>(BigEndian(b, at + 5, 2))};
        }
        if (length < 2) return std::nullopt;
        // The length counts its own two bytes but not the marker's. A segment at 2 with length 16
        // therefore ends at 20, where the next marker is expected.
        at += 2 + length;
    }
    return std::nullopt;
}

// Enough of the file for any header: the JPEG frame header may follow sizeable metadata.
std::vector<std::uint8_t> ReadHead(const std::string& url) {
    constexpr std::size_t kHead = 256 * 1024;
    std::vector<std::uint8_t> head(kHead);
    // A URL that cannot be classified has no file: the stream opens nothing and the head is empty.
    std::ifstream in(FileManager::GetFilePath(url), std::ios::binary);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

void Discard(const std::string& url) {
    if (url.empty()) return;
    // The file and its cache entry are cleared together, so that a picture already held in memory
    // does not stand in for the removed file.
    FileManager::RemoveFile(url);
    FileManager::UpdateCache(FileManager::GetFileId(url), nullptr);
}

// What the file's header says, before anything is decoded.
std::optional<std::string> CheckHeader(const std::string& url, std::optional<ImageSize>& size) {
    const std::vector<std::uint8_t> head = ReadHead(url);
    size = ImageHeaderSize(head);
    if (!size) return "not a picture: " + url;
    // Tested before decoding, so an oversized picture is turned away before it takes its memory. A
    // PNG side too big for an int turns negative and is caught here as well.
    if (size->width <= 0 || size->height <= 0 || size->width > kMaxPageImageSide || size->height > kMaxPageImageSide)
        return "picture too large (" + std::to_string(size->width) + " by " + std::to_string(size->height) + "): " + url;
    return std::nullopt;
}

}  // namespace

std::optional<ImageSize> ImageHeaderSize(std::span<const std::uint8_t> bytes) {
    if (engine::ImageCodec::IsPng(bytes)) return PngSize(bytes);
    if (engine::ImageCodec::IsJpeg(bytes)) return JpegSize(bytes);
    return std::nullopt;
}

std::optional<std::string> CheckPageImages(const std::string& outlineUrl, const std::string& regionUrl) {
    std::optional<std::string> fault;
    std::optional<ImageSize> outline;
    std::optional<ImageSize> region;
    if (!outlineUrl.empty()) fault = CheckHeader(outlineUrl, outline);
    if (!fault && !regionUrl.empty()) fault = CheckHeader(regionUrl, region);
    if (!fault) {
        // Both at once on the picture workers: the child waits for the slower one, not the sum.
        std::vector<std::string> urls;
        // A missing URL is left out, so a page with only one picture is checked on that one alone.
        for (const std::string* url : {&outlineUrl, &regionUrl})
            if (!url->empty()) urls.push_back(*url);
        const ImageList textures = FileManager::LoadImagesFromCache(urls);
        for (std::size_t i = 0; i < urls.size() && !fault; ++i) {
            std::optional<ImageSize>& size = urls[i] == outlineUrl ? outline : region;
            // The decoded size replaces the one from the header, so the comparison below uses what
            // the canvas will really get.
            if (!textures[i]) fault = "picture does not decode: " + urls[i];
            else size = ImageSize{textures[i]->GetWidth(), textures[i]->GetHeight()};
        }
    }
    // Each outline pixel needs its own region id, so the sizes must be equal; 1024 by 768 against
    // 1024 by 767 is already a fault.
    if (!fault && outline && region && !(*outline == *region))
        fault = "region map " + std::to_string(region->width) + " by " + std::to_string(region->height) +
                " does not match its outline " + std::to_string(outline->width) + " by " +
                std::to_string(outline->height);
    // Both go even when only one failed, since a mismatch does not tell which of the two is wrong.
    if (fault) {
        Discard(outlineUrl);
        Discard(regionUrl);
    }
    return fault;
}

}  // namespace wobblo
