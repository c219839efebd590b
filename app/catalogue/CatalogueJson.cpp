// Reading and writing the catalogue document's nodes.
#include <algorithm>
#include <cctype>

#include "app/catalogue/Category.hpp"
#include "app/catalogue/CategoryCollection.hpp"
#include "app/catalogue/Item.hpp"

namespace wobblo {

using Json = nlohmann::ordered_json;

namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A text field: absent or null keep the default; anything but a string fails the node.
bool ReadText(const Json& node, std::string_view key, std::string& out) {
    const Json* value = FindKey(node, key);
    if (value == nullptr || value->is_null()) return true;
    if (!value->is_string()) return false;
    out = value->get<std::string>();
    return true;
}

}  // namespace

const Json* FindKey(const Json& node, std::string_view key) {
    if (!node.is_object()) return nullptr;
    if (auto it = node.find(std::string(key)); it != node.end()) return &*it;
    for (auto it = node.begin(); it != node.end(); ++it)
        if (EqualIgnoringCase(it.key(), key)) return &it.value();
    return nullptr;
}

std::optional<Item> Item::FromJson(const Json& node) {
    const Json* data = FindKey(node, "Data");
    if (data == nullptr || !data->is_object()) return std::nullopt;
    Item item;
    item.Data = *data;
    if (!ReadText(node, "Tags", item.Tags) || !ReadText(node, "Name", item.Name) ||
        !ReadText(node, "Thumbnail", item.Thumbnail) || !ReadText(node, "ContentType", item.ContentType) ||
        !ReadText(node, "UID", item.UID)) {
        return std::nullopt;
    }
    if (const Json* free = FindKey(node, "IsFree"); free != nullptr && !free->is_null()) {
        if (!free->is_boolean()) return std::nullopt;
        item.IsFree = free->get<bool>();
    }
    if (const Json* date = FindKey(node, "UploadDate"); date != nullptr && !date->is_null()) {
        if (date->is_string()) {
            item.UploadDate = date->get<std::string>();
        } else if (date->is_number_integer()) {
            item.UploadDate = date->dump();
        } else {
            return std::nullopt;
        }
    }
    if (const Json* position = FindKey(node, "PositionInList"); position != nullptr && !position->is_null()) {
        if (!position->is_number_integer() || *position < INT32_MIN || *position > INT32_MAX) return std::nullopt;
        item.PositionInList = position->get<int>();
    }
    return item;
}

Json Item::ToJson() const {
    return Json{{"Tags", Tags},           {"Name", Name},           {"Thumbnail", Thumbnail},
                {"IsFree", IsFree},       {"UploadDate", UploadDate}, {"ContentType", ContentType},
                {"UID", UID},             {"PositionInList", PositionInList}, {"Data", Data}};
}

std::optional<Category> Category::FromJson(const Json& node) {
    if (!node.is_object() || node.empty()) return std::nullopt;
    std::string name, thumbnail;
    if (!ReadText(node, "Name", name) || !ReadText(node, "Thumbnail", thumbnail)) return std::nullopt;
    Json children;  // null: no children list
    const Json* categoryData = FindKey(node, "CategoryData");
    const Json* data = FindKey(node, "Data");
    if (categoryData != nullptr && !categoryData->is_null()) {
        if (!categoryData->is_array()) return std::nullopt;
        children = *categoryData;
    } else if (data != nullptr && !data->is_null()) {
        if (!data->is_array()) return std::nullopt;
        children = *data;
    }
    return Category(std::move(name), std::move(thumbnail), std::move(children));
}

Json Category::ToJson() const { return Json{{"Name", Name}, {"Thumbnail", Thumbnail}, {"CategoryData", CategoryData}}; }

std::optional<CategoryCollection> CategoryCollection::Parse(std::string_view text) {
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    CategoryCollection collection;
    if (const Json* roots = FindKey(document, "Collections"); roots != nullptr && roots->is_array()) {
        collection.Collections = *roots;
    }
    return collection;
}

std::vector<Category> CategoriesIn(const Json& nodes) {
    std::vector<Category> categories;
    if (!nodes.is_array()) return categories;
    for (const Json& node : nodes)
        if (auto category = Category::FromJson(node)) categories.push_back(std::move(*category));
    return categories;
}

std::vector<Item> ItemsIn(const Json& nodes) {
    std::vector<Item> items;
    if (!nodes.is_array()) return items;
    for (const Json& node : nodes)
        if (auto item = Item::FromJson(node)) items.push_back(std::move(*item));
    return items;
}

}  // namespace wobblo
