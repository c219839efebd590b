#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Rect.hpp"

namespace kit {
class CanvasController;
}

namespace wobblo {

// Fits the painting view to this rectangle of the screen: whenever the rectangle moves or changes
// size, the kit's canvas takes exactly its place, and the canvas then fits the page inside it.
// Each layout of the colouring screen carries one, so the page goes where that layout leaves room.
class RectToCanvasPosition : public engine::Component {
public:
    engine::Ref<kit::CanvasController> _rt;

    // Moves the canvas now.
    void Apply();

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    engine::Rect _last;
    bool _applied = false;
};

}  // namespace wobblo
