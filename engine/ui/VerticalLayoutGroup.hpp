/*
 * Selects the vertical form of the shared layout base by passing true.
 */
#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.hpp"

namespace engine {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine
