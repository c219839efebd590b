#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class CanvasScaler;
class RectTransform;
}  // namespace engine

namespace wobblo {

// Full-screen pages side by side (the last child at 0, each earlier one a page further on) that
// slide together so that a chosen page fills the view.
class UIPagination : public engine::Component {
public:
    bool IsHorizontal = true;
    // Its reference resolution is the size of one page.
    engine::Ref<engine::CanvasScaler> canvasScaler;
    float PageSlideSpeed = 0.2f;

    void OrderPages();
    // Bound to scene buttons. Pages cannot be tapped while they slide.
    void BringPageToView(engine::RectTransform* t);

protected:
    void OnCreate() override { OrderPages(); }

private:
    float PageSize() const;
};

}  // namespace wobblo
