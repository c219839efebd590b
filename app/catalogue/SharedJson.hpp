#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace wobblo {

// A JSON value that is shared instead of copied, and never changed once made: a copy costs a
// reference count. It is a tree of its own, a node inside a tree that it keeps alive, or a node of
// a parsed catalogue document that becomes a tree only when something reads it as one. The
// catalogue's records hold their children this way, so one parse serves the lists, every level and
// every tile, and a category's children are built as JSON only when their level asks for them.
class SharedJson {
public:
    using Json = nlohmann::ordered_json;

    SharedJson() = default;
    SharedJson(std::nullptr_t) {}
    SharedJson(Json value);
    SharedJson& operator=(Json value) { return *this = SharedJson(std::move(value)); }
    SharedJson(const SharedJson&) = default;
    SharedJson(SharedJson&&) noexcept = default;
    SharedJson& operator=(const SharedJson&) = default;
    SharedJson& operator=(SharedJson&&) noexcept = default;
    // One empty object for every record that has no payload of its own.
    static SharedJson EmptyObject();
    // `node` inside the tree that `owner` keeps alive.
    static SharedJson Within(std::shared_ptr<const Json> owner, const Json& node);

    // The value as a tree; a document node is read into one the first time.
    const Json& Get() const;
    operator const Json&() const { return Get(); }
    const Json& operator*() const { return Get(); }
    const Json* operator->() const { return &Get(); }

    // Answered without reading a document node into a tree.
    bool is_null() const;
    bool is_array() const;
    bool is_object() const;
    // As nlohmann counts: members of an object, elements of an array, 0 for null, 1 for the rest.
    std::size_t size() const;
    bool empty() const { return size() == 0; }

    Json::const_iterator begin() const { return Get().begin(); }
    Json::const_iterator end() const { return Get().end(); }
    template <class Key>
    const Json& operator[](Key&& key) const {
        return Get()[std::forward<Key>(key)];
    }
    template <class Key>
    Json::const_iterator find(Key&& key) const {
        return Get().find(std::forward<Key>(key));
    }
    template <class Key>
    bool contains(Key&& key) const {
        return Get().contains(std::forward<Key>(key));
    }
    const Json& at(std::size_t index) const { return Get().at(index); }
    const Json& front() const { return Get().front(); }
    const Json& back() const { return Get().back(); }
    std::string dump(int indent = -1) const { return Get().dump(indent); }

    friend bool operator==(const SharedJson& a, const Json& b) { return a.Get() == b; }
    friend bool operator==(const SharedJson& a, const SharedJson& b) { return a.Get() == b.Get(); }

    // Whether both are the same node of the same source (equal values elsewhere do not count).
    bool SameNode(const SharedJson& other) const {
        if (_document || other._document) return _document == other._document && _element == other._element;
        return _tree == other._tree;
    }

    // A node of a parsed document (DocumentNode.hpp); the readers of records look through it. The
    // node is held in place rather than in an allocation of its own: a catalogue's records hold
    // tens of thousands of them.
    struct Document;
    SharedJson(std::shared_ptr<const Document> document, std::array<std::uint64_t, 2> element)
        : _document(std::move(document)), _element(element) {}
    const std::shared_ptr<const Document>& InDocument() const { return _document; }
    const std::array<std::uint64_t, 2>& ElementBits() const { return _element; }
    // The tree and what keeps it alive, when the value is one.
    const std::shared_ptr<const Json>& Tree() const {
        static const std::shared_ptr<const Json> none;
        return _document ? none : _tree;
    }

private:
    // A tree of its own or inside one; for a document node, the tree read from it, made once by
    // the first read of this value or of the copy it was made from.
    mutable std::shared_ptr<const Json> _tree;
    std::shared_ptr<const Document> _document;
    // The node as simdjson holds it (DocumentNode.hpp turns it back into one).
    std::array<std::uint64_t, 2> _element{};
};

}  // namespace wobblo
