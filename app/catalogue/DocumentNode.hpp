#pragma once

// Inside the catalogue's readers only: simdjson stays out of every other header.
#include <memory>
#include <mutex>

#include <simdjson.h>

#include "app/catalogue/SharedJson.hpp"

namespace wobblo {

// One node of a parsed document. Every node read from a document keeps the document alive; the
// tree is made once, by whichever copy asks first.
struct SharedJson::DocumentNode {
    DocumentNode(std::shared_ptr<const simdjson::dom::document> parsed, simdjson::dom::element node)
        : document(std::move(parsed)), element(node) {}

    std::shared_ptr<const simdjson::dom::document> document;
    simdjson::dom::element element;
    std::once_flag read;
    Json tree;
};

// The tree nlohmann would have read for `element`: keys in document order (a repeated key keeps
// its first place and takes its last value), and the same number types.
nlohmann::ordered_json TreeOf(simdjson::dom::element element);

}  // namespace wobblo
