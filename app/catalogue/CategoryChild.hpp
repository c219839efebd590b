#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace wobblo {

class CategorySystemInfo;

// A part of a catalogue's screens that works with the catalogue it belongs to.
class CategoryChild : public engine::Component {
public:
    // The category system on the root object of this hierarchy; none outside a catalogue.
    CategorySystemInfo* CategoryInfo();

private:
    engine::Ref<CategorySystemInfo> _categoryInfo;
};

}  // namespace wobblo
