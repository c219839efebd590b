#pragma once

// Inside the catalogue's readers only: simdjson stays out of every other header.
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <mutex>
#include <type_traits>

#include <simdjson.h>

#include "app/catalogue/SharedJson.hpp"

namespace wobblo {

// A parsed document that its nodes keep alive.
struct SharedJson::Document {
    simdjson::dom::document parsed;
    // Held while a node's tree is made, so that nodes read on other threads make theirs in turn.
    mutable std::mutex lock;
};

// A node is kept as the bytes of simdjson's handle to it, which is a plain pair of values.
static_assert(sizeof(simdjson::dom::element) == sizeof(std::array<std::uint64_t, 2>) &&
              std::is_trivially_copyable_v<simdjson::dom::element>);

inline SharedJson NodeOf(std::shared_ptr<const SharedJson::Document> document, simdjson::dom::element element) {
    return SharedJson(std::move(document), std::bit_cast<std::array<std::uint64_t, 2>>(element));
}

// The node of a value that InDocument() says is a document's.
inline simdjson::dom::element ElementOf(const SharedJson& node) {
    return std::bit_cast<simdjson::dom::element>(node.ElementBits());
}

// The tree nlohmann would have read for `element`: keys in document order (a repeated key keeps
// its first place and takes its last value), and the same number types.
nlohmann::ordered_json TreeOf(simdjson::dom::element element);

}  // namespace wobblo
