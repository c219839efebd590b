#pragma once

#include "engine/core/Component.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

// The rectangle of a UI object, placed within its parent's rectangle by anchors (fractions of the
// parent), a pivot (fraction of itself), an anchored position and a size delta.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
};

}  // namespace engine
