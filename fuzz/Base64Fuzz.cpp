/*
 * Checks Base64 both ways on one input: as text it must survive decoding and encoding, as raw
 * bytes encoding and decoding.
 */
#include "engine/encoding/Base64.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

// Strict decoding makes Encode the exact inverse of every successful Decode.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto decoded = engine::Base64::Decode(text);
    if (decoded && engine::Base64::Encode(*decoded) != text) std::abort();
    auto encoded = engine::Base64::Encode(std::span(data, size));
    auto back = engine::Base64::Decode(encoded);
    // Sizes are compared first, so std::equal never reads past the end of data.
    if (!back || back->size() != size || !std::equal(back->begin(), back->end(), data)) std::abort();
    return 0;
}
