#include "app/catalogue/JsonReader.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/core/DocumentLimits.hpp"
#include "engine/encoding/JsonDepth.hpp"

// The catalogue document as the fast reader reads it must be exactly the tree nlohmann reads from
// the same bytes, down to the type of every number; text one of them refuses the other refuses.
// Text nested deeper than the documents' limit the fast reader refuses on purpose.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::ordered_json fast = wobblo::ParseOrderedJson(text);
    if (!engine::JsonNestingWithin(text, wobblo::DocumentLimits::MaxDepth)) {
        if (!fast.is_discarded()) std::abort();
        return 0;
    }
    const nlohmann::ordered_json reference = nlohmann::ordered_json::parse(text, nullptr, false);
    if (fast.is_discarded() != reference.is_discarded()) std::abort();
    if (fast.is_discarded()) return 0;
    // dump() tells integer, unsigned and float apart ("1", "1", "1.0"), which == would not.
    if (fast != reference || fast.dump() != reference.dump()) std::abort();
    return 0;
}
