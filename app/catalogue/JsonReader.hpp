#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/catalogue/SharedJson.hpp"

namespace wobblo {

// The same tree as nlohmann::ordered_json::parse(text, nullptr, false): keys in document order (a
// repeated key keeps its first place and takes its last value), the same number types, and a
// discarded value for text that is not JSON, and for text nested deeper than the documents' limit
// (DocumentLimits::MaxDepth), which nlohmann would accept. simdjson does the reading: on a catalogue of
// megabytes nlohmann's own parser is several times slower.
nlohmann::ordered_json ParseOrderedJson(std::string_view text);

// The same value, read once and shared: the parsed document stays as it is and its nodes become
// trees only when they are read as trees. None where ParseOrderedJson gives a discarded value.
// `readablePastEnd` is how many bytes after the text belong to its buffer: with enough of them the
// parser reads the text where it is instead of copying megabytes into a buffer of its own.
std::optional<SharedJson> ReadSharedJson(std::string_view text, std::size_t readablePastEnd = 0);

}  // namespace wobblo
