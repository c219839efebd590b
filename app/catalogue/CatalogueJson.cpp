// Reading and writing the catalogue document's nodes.
//
// Nodes are read from two kinds of source with one set of rules: a JSON tree, and the parsed
// document itself (simdjson's), so that building the records does not first build the whole
// document as a tree. The document keeps a repeated key as often as it is written; the rules below
// read it as the tree does, where a repeated key keeps its first place and takes its last value.
#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstdint>
#include <limits>

#include "app/catalogue/Category.hpp"
#include "app/catalogue/CategoryCollection.hpp"
#include "app/catalogue/DocumentNode.hpp"
#include "app/catalogue/Item.hpp"
#include "app/catalogue/JsonReader.hpp"

namespace wobblo {

using Json = nlohmann::ordered_json;

namespace {

// Letter case as the "C" locale has it: only A to Z have another case.
constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// A node of a tree.
struct TreeView {
    const Json* node;

    bool IsNull() const { return node->is_null(); }
    bool IsObject() const { return node->is_object(); }
    bool IsArray() const { return node->is_array(); }
    bool IsEmptyObject() const { return node->empty(); }
    const std::string* Text() const { return node->is_string() ? node->get_ptr<const std::string*>() : nullptr; }
    std::optional<bool> Boolean() const {
        if (!node->is_boolean()) return std::nullopt;
        return node->get<bool>();
    }
    bool IsInteger() const { return node->is_number_integer(); }
    bool IsInt32() const { return node->is_number_integer() && *node >= INT32_MIN && *node <= INT32_MAX; }
    int Int32() const { return node->get<int>(); }
    std::string IntegerText() const { return node->dump(); }
    template <class F>
    void ForEachMember(F&& f) const {
        for (const auto& [name, value] : node->get_ref<const Json::object_t&>()) f(std::string_view(name), TreeView{&value});
    }
    template <class F>
    void ForEachElement(F&& f) const {
        for (const Json& value : *node) f(TreeView{&value});
    }
};

// A node of a parsed document.
struct DocumentView {
    simdjson::dom::element element;

    using Type = simdjson::dom::element_type;
    Type Kind() const { return element.type(); }
    bool IsNull() const { return Kind() == Type::NULL_VALUE; }
    bool IsObject() const { return Kind() == Type::OBJECT; }
    bool IsArray() const { return Kind() == Type::ARRAY; }
    bool IsEmptyObject() const {
        const simdjson::dom::object object = element.get_object().value_unsafe();
        return object.size() == 0;
    }
    std::optional<std::string_view> Text() const {
        if (Kind() != Type::STRING) return std::nullopt;
        return element.get_string().value_unsafe();
    }
    std::optional<bool> Boolean() const {
        if (Kind() != Type::BOOL) return std::nullopt;
        return element.get_bool().value_unsafe();
    }
    bool IsInteger() const { return Kind() == Type::INT64 || Kind() == Type::UINT64; }
    bool IsInt32() const {
        if (Kind() != Type::INT64) return false;
        const int64_t value = element.get_int64().value_unsafe();
        return value >= INT32_MIN && value <= INT32_MAX;
    }
    int Int32() const { return static_cast<int>(element.get_int64().value_unsafe()); }
    std::string IntegerText() const {
        return Kind() == Type::INT64 ? std::to_string(element.get_int64().value_unsafe())
                                     : std::to_string(element.get_uint64().value_unsafe());
    }
    template <class F>
    void ForEachMember(F&& f) const {
        const simdjson::dom::object object = element.get_object().value_unsafe();
        for (const simdjson::dom::key_value_pair member : object) f(member.key, DocumentView{member.value});
    }
    template <class F>
    void ForEachElement(F&& f) const {
        const simdjson::dom::array array = element.get_array().value_unsafe();
        for (const simdjson::dom::element value : array) f(DocumentView{value});
    }
};

// The members of an object under the given keys, in one pass: for each key the exact key, else the
// first key equal to it without regard to letter case. A key written twice counts with its last
// value, as in the tree.
template <class Node, std::size_t N>
std::array<std::optional<Node>, N> Members(const Node& node, const std::array<std::string_view, N>& keys) {
    static_assert(N <= 16);
    // The keys of each length (the longest share the last slot), so that a name is compared with
    // the one or two keys it could be rather than with all of them.
    constexpr std::size_t LongNames = 32;
    std::array<std::uint16_t, LongNames + 1> ofLength{};
    for (std::size_t k = 0; k < N; ++k) ofLength[std::min(keys[k].size(), LongNames)] |= static_cast<std::uint16_t>(1u << k);
    std::array<std::optional<Node>, N> exact, caseless;
    std::array<std::string_view, N> caselessName{};
    node.ForEachMember([&](std::string_view name, const Node& value) {
        for (unsigned mask = ofLength[std::min(name.size(), LongNames)]; mask != 0; mask &= mask - 1) {
            const auto k = static_cast<std::size_t>(std::countr_zero(mask));
            if (name.size() != keys[k].size() || Lower(name[0]) != Lower(keys[k][0])) continue;
            // Keys are short: a loop kept inline beats a call to memcmp.
            bool same = true;
            for (std::size_t i = 0; i < name.size() && same; ++i) same = name[i] == keys[k][i];
            if (same) {
                exact[k] = value;
            } else if (caseless[k] ? name == caselessName[k] : EqualIgnoringCase(name, keys[k])) {
                caselessName[k] = name;
                caseless[k] = value;
            }
        }
    });
    for (std::size_t k = 0; k < N; ++k)
        if (!exact[k]) exact[k] = caseless[k];
    return exact;
}

// A text field: absent or null keep the default; anything but a string fails the node.
template <class Node>
bool ReadText(const std::optional<Node>& value, std::string& out) {
    if (!value || value->IsNull()) return true;
    const auto text = value->Text();
    if (!text) return false;
    out = *text;
    return true;
}

// Every key a node is read by, as an item or as a category.
enum Key { Data, Tags, Name, Thumbnail, ContentType, Uid, IsFree, UploadDate, PositionInList, CategoryData, KeyCount };
constexpr std::array<std::string_view, KeyCount> kKeys = {
    "Data", "Tags", "Name", "Thumbnail", "ContentType", "UID", "IsFree", "UploadDate", "PositionInList", "CategoryData"};

template <class Node>
using NodeMembers = std::array<std::optional<Node>, KeyCount>;

// Reads the node into `item`, a fresh record; false when the node is no item.
template <class Node, class Payload>
bool ReadItem(const NodeMembers<Node>& members, Payload&& payload, Item& item) {
    const auto& data = members[Data];
    if (!data || !data->IsObject()) return false;
    if (!ReadText(members[Tags], item.Tags) || !ReadText(members[Name], item.Name) ||
        !ReadText(members[Thumbnail], item.Thumbnail) || !ReadText(members[ContentType], item.ContentType) ||
        !ReadText(members[Uid], item.UID)) {
        return false;
    }
    if (const auto& free = members[IsFree]; free && !free->IsNull()) {
        const std::optional<bool> value = free->Boolean();
        if (!value) return false;
        item.IsFree = *value;
    }
    if (const auto& date = members[UploadDate]; date && !date->IsNull()) {
        if (const auto text = date->Text()) {
            item.UploadDate = *text;
        } else if (date->IsInteger()) {
            item.UploadDate = date->IntegerText();
        } else {
            return false;
        }
    }
    if (const auto& position = members[PositionInList]; position && !position->IsNull()) {
        if (!position->IsInt32()) return false;
        item.PositionInList = position->Int32();
    }
    item.Data = payload(*data);
    return true;
}

template <class Node, class Children>
std::optional<Category> CategoryFrom(const Node& node, const NodeMembers<Node>& members, Children&& children) {
    if (node.IsEmptyObject()) return std::nullopt;
    // The children decide first: an item's "Data" is an object, so item nodes fail here cheaply.
    std::optional<Node> list = members[CategoryData];
    if (!list || list->IsNull()) list = members[Data];
    if (list && !list->IsNull() && !list->IsArray()) return std::nullopt;
    std::string name, thumbnail;
    if (!ReadText(members[Name], name) || !ReadText(members[Thumbnail], thumbnail)) return std::nullopt;
    // A node without a children list keeps null, which the record tells apart from an empty list.
    return Category(std::move(name), std::move(thumbnail), list ? children(*list) : SharedJson());
}

// How the records of a source hold their children and payloads: shared with the source.
struct FromTree {
    std::shared_ptr<const Json> owner;
    SharedJson operator()(const TreeView& node) const { return SharedJson::Within(owner, *node.node); }
};

struct FromDocument {
    std::shared_ptr<const SharedJson::Document> document;
    SharedJson operator()(const DocumentView& node) const { return NodeOf(document, node.element); }
};

// A tree without an owner to share: the node's parts are copied out of it.
SharedJson CopyOf(const TreeView& node) { return SharedJson(*node.node); }

// The categories and the items among `nodes` appended to `categories` and `items` (either may be
// null), each node read once for both.
template <class Node, class Share>
void Append(const Node& nodes, const Share& share, std::vector<Category>* categories, std::vector<Item>* items) {
    nodes.ForEachElement([&](const Node& node) {
        if (!node.IsObject()) return;
        const NodeMembers<Node> members = Members(node, kKeys);
        if (categories != nullptr)
            if (auto category = CategoryFrom(node, members, share)) categories->push_back(std::move(*category));
        if (items != nullptr) {
            // Read in place: a record moved into the list costs a copy of each short text.
            if (!ReadItem(members, share, items->emplace_back())) items->pop_back();
        }
    });
}

void Append(const SharedJson& nodes, std::vector<Category>* categories, std::vector<Item>* items) {
    if (const auto& document = nodes.InDocument()) {
        const DocumentView list{ElementOf(nodes)};
        if (list.IsArray()) Append(list, FromDocument{document}, categories, items);
    } else if (nodes.is_array()) {
        Append(TreeView{&nodes.Get()}, FromTree{nodes.Tree()}, categories, items);
    }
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
    const TreeView view{&node};
    if (!view.IsObject()) return std::nullopt;
    Item item;
    if (!ReadItem(Members(view, kKeys), CopyOf, item)) return std::nullopt;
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
                {"Data", Data.Get()}};
}

std::optional<Category> Category::FromJson(const Json& node) {
    const TreeView view{&node};
    if (!view.IsObject()) return std::nullopt;
    return CategoryFrom(view, Members(view, kKeys), CopyOf);
}

Json Category::ToJson() const {
    return Json{{"Name", Name}, {"Thumbnail", Thumbnail}, {"CategoryData", CategoryData.Get()}};
}

std::optional<CategoryCollection> CategoryCollection::Parse(std::string_view text, std::size_t readablePastEnd) {
    std::optional<SharedJson> document = ReadSharedJson(text, readablePastEnd);
    if (!document || !document->is_object()) return std::nullopt;
    static constexpr std::array<std::string_view, 1> keys = {"Collections"};
    CategoryCollection collection;
    if (const auto& parsed = document->InDocument()) {
        const auto roots = Members(DocumentView{ElementOf(*document)}, keys)[0];
        if (roots && roots->IsArray()) collection.Collections = FromDocument{parsed}(*roots);
    } else {
        const auto roots = Members(TreeView{&document->Get()}, keys)[0];
        if (roots && roots->IsArray()) collection.Collections = FromTree{document->Tree()}(*roots);
    }
    return collection;
}

std::vector<Category> CategoriesIn(const SharedJson& nodes) {
    std::vector<Category> categories;
    Append(nodes, &categories, nullptr);
    return categories;
}

std::vector<Item> ItemsIn(const SharedJson& nodes) {
    std::vector<Item> items;
    items.reserve(nodes.is_array() ? nodes.size() : 0);
    Append(nodes, nullptr, &items);
    return items;
}

void AppendNodesIn(const SharedJson& nodes, std::vector<Category>* categories, std::vector<Item>* items) {
    Append(nodes, categories, items);
}

}  // namespace wobblo
