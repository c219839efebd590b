#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/catalogue/SharedJson.hpp"

namespace wobblo {

// A level of the catalogue: a title, a tile picture and its children as raw nodes.
class Category {
public:
    Category() = default;
    Category(std::string name, std::string thumbnail, SharedJson data)
        : Name(std::move(name)), Thumbnail(std::move(thumbnail)), CategoryData(std::move(data)) {}

    std::string Name;
    std::string Thumbnail;
    // The children (items, sub-categories or both), or null when the node has none. Shared with
    // the document they were read from, so copies of the record cost no copy of the children.
    SharedJson CategoryData;

    bool HasChildren() const { return CategoryData.is_array() && !CategoryData.empty(); }

    // The node as a category: a non-empty object whose "Name" and "Thumbnail" are texts and whose
    // children are an array under "CategoryData", else under "Data"; none otherwise (so an item,
    // whose "Data" is an object, never reads as a category).
    static std::optional<Category> FromJson(const nlohmann::ordered_json& node);
    nlohmann::ordered_json ToJson() const;
};

}  // namespace wobblo
