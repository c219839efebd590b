#pragma once

#include "engine/core/Component.hpp"

namespace engine {

// Opacity and interaction for a whole subtree; nested groups multiply their alpha.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine
