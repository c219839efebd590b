#include "app/core/Utilities.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

// The bytes of a save file as LoadJsonData decodes them; a file that decodes must be exactly
// what SaveJson would have written for that text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    auto text = wobblo::Utilities::DecodeUnreadable(bytes);
    if (!text) return 0;
    auto again = wobblo::Utilities::EncodeUnreadable(*text);
    if (again.size() != size || !std::equal(again.begin(), again.end(), bytes.begin())) std::abort();
    return 0;
}
