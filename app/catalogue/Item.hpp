#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/catalogue/SharedJson.hpp"
#include "app/catalogue/TaggedElement.hpp"

namespace wobblo {

// A page (or another entry) of the catalogue. Fields keep the document's keys.
class Item : public TaggedElement {
public:
    std::string Name;
    std::string Thumbnail;
    bool IsFree = false;
    // Unix time in whole seconds, as decimal text.
    std::string UploadDate;
    std::string ContentType;
    std::string UID;
    int PositionInList = 0;
    // The payload; its shape depends on the content type. Shared with the document it was read
    // from, and read into a tree when first used.
    SharedJson Data = SharedJson::EmptyObject();

    const TaggedElement* GetData() const override { return this; }
    bool operator==(const Item& other) const { return UID == other.UID; }

    // The node as an item: it must have the key "Data" with an object, and every known key must
    // hold its JSON type; none otherwise.
    static std::optional<Item> FromJson(const nlohmann::ordered_json& node);
    nlohmann::ordered_json ToJson() const&;
    // From a record about to go: its texts move into the node.
    nlohmann::ordered_json ToJson() &&;
};

}  // namespace wobblo
