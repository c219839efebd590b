#pragma once

#include <string>

namespace wobblo {

// Something search can find by its tags.
class TaggedElement {
public:
    virtual ~TaggedElement() = default;

    // Search tags separated by commas, without spaces around them.
    std::string Tags;

    // What a search hands back for this element.
    virtual const TaggedElement* GetData() const = 0;
};

}  // namespace wobblo
