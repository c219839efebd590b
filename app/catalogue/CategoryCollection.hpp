#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/catalogue/Category.hpp"
#include "app/catalogue/Item.hpp"
#include "app/catalogue/SharedJson.hpp"

namespace wobblo {

// The catalogue document as read: its root level.
class CategoryCollection {
public:
    SharedJson Collections = nlohmann::ordered_json::array();

    // None when the text is not a JSON object; a document without "Collections" (or with one that
    // is not an array) is an empty catalogue. The text is parsed once; the root level and every
    // record read from it share the parsed document.
    // With `readablePastEnd` as for ReadSharedJson.
    static std::optional<CategoryCollection> Parse(std::string_view text, std::size_t readablePastEnd = 0);
};

// The categories and the items among the nodes of an array, each in array order; other nodes are
// skipped. Children and payloads are read straight from the document the nodes come from.
std::vector<Category> CategoriesIn(const SharedJson& nodes);
std::vector<Item> ItemsIn(const SharedJson& nodes);
// Both in one pass, appended to `categories` and `items`; either may be null.
void AppendNodesIn(const SharedJson& nodes, std::vector<Category>* categories, std::vector<Item>* items);

// A member of a JSON object by key: the exact key first, then the first key equal to it without
// regard to letter case.
const nlohmann::ordered_json* FindKey(const nlohmann::ordered_json& node, std::string_view key);

}  // namespace wobblo
