/*
 * Lays children out in a row by passing false as the base's vertical flag.
 */
#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.hpp"

namespace engine {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace engine
