#include "app/catalogue/SharedJson.hpp"

#include "app/catalogue/DocumentNode.hpp"

namespace wobblo {

using Json = nlohmann::ordered_json;
using Type = simdjson::dom::element_type;

SharedJson::SharedJson(Json value) : _tree(std::make_shared<const Json>(std::move(value))) {}

SharedJson SharedJson::EmptyObject() {
    // Owned by no one, so a copy counts no references: every record starts with one, and a count
    // they all shared would cost two locked operations for each of a catalogue's thousands.
    static const Json empty = Json::object();
    SharedJson shared;
    shared._tree = std::shared_ptr<const Json>(std::shared_ptr<const Json>(), &empty);
    return shared;
}

SharedJson SharedJson::Within(std::shared_ptr<const Json> owner, const Json& node) {
    SharedJson shared;
    shared._tree = std::shared_ptr<const Json>(std::move(owner), &node);
    return shared;
}

const Json& SharedJson::Get() const {
    if (_document) {
        std::lock_guard lock(_document->lock);
        if (!_tree) _tree = std::make_shared<const Json>(TreeOf(ElementOf(*this)));
        return *_tree;
    }
    static const Json null;
    return _tree ? *_tree : null;
}

bool SharedJson::is_null() const {
    if (_document) return ElementOf(*this).type() == Type::NULL_VALUE;
    return !_tree || _tree->is_null();
}

bool SharedJson::is_array() const {
    if (_document) return ElementOf(*this).type() == Type::ARRAY;
    return _tree && _tree->is_array();
}

bool SharedJson::is_object() const {
    if (_document) return ElementOf(*this).type() == Type::OBJECT;
    return _tree && _tree->is_object();
}

std::size_t SharedJson::size() const {
    if (_document) {
        const simdjson::dom::element element = ElementOf(*this);
        switch (element.type()) {
        case Type::ARRAY: {
            const simdjson::dom::array array = element.get_array().value_unsafe();
            return array.size();
        }
        case Type::NULL_VALUE: return 0;
        // A repeated key counts once, as in the tree.
        case Type::OBJECT: return Get().size();
        default: return 1;
        }
    }
    return _tree ? _tree->size() : 0;
}

}  // namespace wobblo
