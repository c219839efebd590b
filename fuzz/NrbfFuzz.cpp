#include "engine/encoding/Nrbf.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

// Deserialize accepts only canonical streams, so whatever it reads must serialize back to the
// same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    auto value = engine::Nrbf::Deserialize(bytes);
    if (!value) return 0;
    auto again = engine::Nrbf::Serialize(*value);
    if (again.size() != size || !std::equal(again.begin(), again.end(), bytes.begin())) std::abort();
    return 0;
}
