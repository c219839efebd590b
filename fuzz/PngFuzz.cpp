#include <libdeflate.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/graphics/ImageCodec.hpp"
#include "engine/graphics/SimplePng.hpp"

namespace {

// Random bytes almost never carry a right CRC, so most inputs get theirs mended: the decoders then
// see the chunks' contents instead of refusing at the first checksum.
void MendChecksums(std::vector<std::uint8_t>& file) {
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::size_t length = (std::size_t(file[at]) << 24) | (file[at + 1] << 16) | (file[at + 2] << 8) | file[at + 3];
        if (length > file.size() - at - 12) return;
        const auto crc = libdeflate_crc32(0, file.data() + at + 4, length + 4);
        for (int i = 0; i < 4; ++i) file[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

}  // namespace

// The quick decoder takes a file only when libpng makes the same picture of it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::uint8_t> file(data + 1, data + size);
    if (data[0] % 8 != 0) MendChecksums(file);
    auto simple = engine::DecodeSimplePng(file);
    if (!simple) return 0;
    auto reference = engine::ImageCodec::DecodePngWithLibpng(file);
    if (!reference || reference->GetWidth() != simple->GetWidth() || reference->GetHeight() != simple->GetHeight() ||
        reference->Pixels() != simple->Pixels())
        std::abort();
    return 0;
}
