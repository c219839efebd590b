#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/catalogue/Category.hpp"
#include "app/catalogue/Item.hpp"

namespace wobblo {

// The catalogue document as read: its root level.
class CategoryCollection {
public:
    nlohmann::ordered_json Collections = nlohmann::ordered_json::array();

    // None when the text is not a JSON object; a document without "Collections" (or with one that
    // is not an array) is an empty catalogue.
    static std::optional<CategoryCollection> Parse(std::string_view text);
};

// The categories and the items among the nodes of an array, each in array order; other nodes are
// skipped.
std::vector<Category> CategoriesIn(const nlohmann::ordered_json& nodes);
std::vector<Item> ItemsIn(const nlohmann::ordered_json& nodes);

// A member of a JSON object by key: the exact key first, then the first key equal to it without
// regard to letter case.
const nlohmann::ordered_json* FindKey(const nlohmann::ordered_json& node, std::string_view key);

}  // namespace wobblo
