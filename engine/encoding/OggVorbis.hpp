#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// OGG Vorbis bytes of interleaved 16-bit samples, at a quality from -0.1 to 1. The same samples
// give the same bytes on every run (a fixed stream serial, no date in the comments).
std::vector<std::uint8_t> EncodeOggVorbis(std::span<const std::int16_t> samples, int rate, int channels,
                                          float quality = 0.3f);

}  // namespace engine
