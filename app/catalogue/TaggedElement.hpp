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

protected:
    // Declared because the virtual destructor would otherwise leave derived records without a
    // move: every move would copy, and vectors of them would copy whole payloads as they grow.
    TaggedElement() = default;
    TaggedElement(const TaggedElement&) = default;
    TaggedElement(TaggedElement&&) noexcept = default;
    TaggedElement& operator=(const TaggedElement&) = default;
    TaggedElement& operator=(TaggedElement&&) noexcept = default;
};

}  // namespace wobblo
