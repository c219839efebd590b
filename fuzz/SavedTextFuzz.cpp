#include "app/core/UnreadableDecoder.hpp"
#include "app/core/Utilities.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

// The bytes of a save file as LoadJsonData decodes them; a file that decodes must be exactly
// what SaveJson would have written for that text. Decoded as it is read, in pieces whose size the
// first byte picks, it must give the same answer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    auto text = wobblo::Utilities::DecodeUnreadable(bytes);
    wobblo::UnreadableDecoder decoder(size);
    const std::size_t piece = size > 0 ? 1 + data[0] % 97 : 1;
    for (std::size_t got = std::min(piece, size); got < size; got = std::min(got + piece, size)) decoder.Feed(bytes.first(got));
    if (decoder.Finish(bytes) != text) std::abort();
    if (!text) return 0;
    auto again = wobblo::Utilities::EncodeUnreadable(*text);
    if (again.size() != size || !std::equal(again.begin(), again.end(), bytes.begin())) std::abort();
    return 0;
}
