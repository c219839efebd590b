#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/catalogue/Category.hpp"
#include "app/catalogue/Item.hpp"

namespace wobblo {

// The JSON nodes of one level, as its tiles are bound to them. A node made from a record is
// written as JSON the first time something reads it as JSON, so a level of categories builds no
// JSON of their children until a tile asks; the records themselves are at hand without JSON.
// Copies share the nodes. Read on the main thread, like the lists it fills.
class LevelNodeList {
public:
    using Json = nlohmann::ordered_json;

    LevelNodeList() = default;
    // The elements of a JSON array, as they are; anything but an array has no nodes.
    LevelNodeList(const Json& nodes);
    // Records in the order given: the categories, then the items.
    LevelNodeList(std::vector<Category> categories, std::vector<Item> items);

    std::size_t size() const { return _nodes ? _nodes->size() : 0; }
    bool empty() const { return size() == 0; }
    const Json& at(std::size_t index) const;
    const Json& operator[](std::size_t index) const { return at(index); }

    // Node `index` read as a category, and as an item, as Category::FromJson and Item::FromJson
    // read its JSON.
    std::optional<Category> CategoryAt(std::size_t index) const;
    std::optional<Item> ItemAt(std::size_t index) const;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Json;
        using difference_type = std::ptrdiff_t;
        using pointer = const Json*;
        using reference = const Json&;
        const_iterator() = default;
        const_iterator(const LevelNodeList* list, std::size_t index) : _list(list), _index(index) {}
        reference operator*() const { return _list->at(_index); }
        pointer operator->() const { return &_list->at(_index); }
        const_iterator& operator++() {
            ++_index;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++_index;
            return before;
        }
        bool operator==(const const_iterator& other) const { return _index == other._index; }

    private:
        const LevelNodeList* _list = nullptr;
        std::size_t _index = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    struct Node {
        std::variant<Category, Item, Json> source;
        mutable std::optional<Json> json;
    };
    std::shared_ptr<const std::vector<Node>> _nodes;
};

}  // namespace wobblo
