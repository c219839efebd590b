/*
 * Keeps a level's nodes in one vector behind a shared pointer and reads each back as JSON or as a
 * record. Both constructors fill a fresh vector and then store it as const, so copies of a list
 * also share any JSON cached in its nodes. at() converts a record on demand, while CategoryAt()
 * and ItemAt() go through RecordOf() and never fill that cache.
 */
#include "app/catalogue/LevelNodeList.hpp"

namespace wobblo {

using Json = nlohmann::ordered_json;

LevelNodeList::LevelNodeList(const Json& nodes) {
    auto list = std::make_shared<std::vector<Node>>();
    if (nodes.is_array()) {
        list->reserve(nodes.size());
        for (const Json& node : nodes) list->push_back(Node{node, std::nullopt});
    }
    _nodes = std::move(list);
}

LevelNodeList::LevelNodeList(std::vector<Category> categories, std::vector<Item> items) {
    auto list = std::make_shared<std::vector<Node>>();
    list->reserve(categories.size() + items.size());
    for (Category& category : categories) list->push_back(Node{std::move(category), std::nullopt});
    for (Item& item : items) list->push_back(Node{std::move(item), std::nullopt});
    _nodes = std::move(list);
}

const Json& LevelNodeList::at(std::size_t index) const {
    if (index >= size()) throw std::out_of_range("level node " + std::to_string(index) + " of " + std::to_string(size()));
    const Node& node = (*_nodes)[index];
    if (const Json* json = std::get_if<Json>(&node.source)) return *json;
    // The JSON is stored in the shared node, so the reference stays valid while some list holds
    // the nodes.
    if (!node.json) {
        node.json = std::visit(
            [](const auto& record) -> Json {
                // at() has already returned for Json, but std::visit must compile for every
                // alternative and Json has no ToJson().
                if constexpr (std::is_same_v<std::decay_t<decltype(record)>, Json>) return record;
                else return record.ToJson();
            },
            node.source);
    }
    return *node.json;
}

// A record kept for a node is the record its JSON reads as; a node kept as JSON is read now. A
// record written back as one kind never reads as the other.
template <class Wanted, class Node>
std::optional<Wanted> RecordOf(const Node& node) {
    if (const Wanted* record = std::get_if<Wanted>(&node.source)) return *record;
    if (const Json* json = std::get_if<Json>(&node.source)) return Wanted::FromJson(*json);
    return std::nullopt;
}

std::optional<Category> LevelNodeList::CategoryAt(std::size_t index) const {
    // An index past the end gives none here, where at() throws.
    if (index >= size()) return std::nullopt;
    return RecordOf<Category>((*_nodes)[index]);
}

std::optional<Item> LevelNodeList::ItemAt(std::size_t index) const {
    if (index >= size()) return std::nullopt;
    return RecordOf<Item>((*_nodes)[index]);
}

}  // namespace wobblo
