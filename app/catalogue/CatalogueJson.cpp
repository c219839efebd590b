// Reading and writing the catalogue document's nodes.
#include <algorithm>
#include <cctype>

#include "app/catalogue/Category.hpp"
#include "app/catalogue/CategoryCollection.hpp"
#include "app/catalogue/Item.hpp"
#include "app/catalogue/JsonReader.hpp"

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
    out = value->get_ref<const std::string&>();
    return true;
}

}  // namespace

// One pass over the members: an exact match returns at once, the first caseless one is kept in
// case no exact match follows.
const Json* FindKey(const Json& node, std::string_view key) {
    if (!node.is_object()) return nullptr;
    const Json* caseless = nullptr;
    for (const auto& [name, value] : node.get_ref<const Json::object_t&>()) {
        if (name == key) return &value;
        if (caseless == nullptr && EqualIgnoringCase(name, key)) caseless = &value;
    }
    return caseless;
}

std::optional<Item> Item::FromJson(const Json& node) {
    const Json* data = FindKey(node, "Data");
    if (data == nullptr || !data->is_object()) return std::nullopt;
    Item item;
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
            item.UploadDate = date->get_ref<const std::string&>();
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
    // The payload is the one deep copy, so it is taken once the node is known to convert.
    item.Data = *data;
    return item;
}

Json Item::ToJson() const& { return Item(*this).ToJson(); }

Json Item::ToJson() && {
    return Json{{"Tags", std::move(Tags)},
                {"Name", std::move(Name)},
                {"Thumbnail", std::move(Thumbnail)},
                {"IsFree", IsFree},
                {"UploadDate", std::move(UploadDate)},
                {"ContentType", std::move(ContentType)},
                {"UID", std::move(UID)},
                {"PositionInList", PositionInList},
                {"Data", std::move(Data)}};
}

std::optional<Category> Category::FromJson(const Json& node) {
    if (!node.is_object() || node.empty()) return std::nullopt;
    // The children decide first: an item's "Data" is an object, so item nodes fail here cheaply.
    const Json* children = FindKey(node, "CategoryData");
    if (children == nullptr || children->is_null()) children = FindKey(node, "Data");
    if (children != nullptr && !children->is_null() && !children->is_array()) return std::nullopt;
    std::string name, thumbnail;
    if (!ReadText(node, "Name", name) || !ReadText(node, "Thumbnail", thumbnail)) return std::nullopt;
    // A node without a children list keeps null, which the record tells apart from an empty list.
    Json data = children != nullptr ? *children : Json();
    return Category(std::move(name), std::move(thumbnail), std::move(data));
}

Json Category::ToJson() const& { return Category(*this).ToJson(); }

Json Category::ToJson() && {
    return Json{{"Name", std::move(Name)}, {"Thumbnail", std::move(Thumbnail)}, {"CategoryData", std::move(CategoryData)}};
}

std::optional<CategoryCollection> CategoryCollection::Parse(std::string_view text) {
    Json document = ParseOrderedJson(text);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    CategoryCollection collection;
    if (const Json* roots = FindKey(document, "Collections"); roots != nullptr && roots->is_array()) {
        // The document is ours and goes away here, so its root level moves out rather than copies.
        collection.Collections = std::move(const_cast<Json&>(*roots));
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
