#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/math/Vector.hpp"

namespace engine {
class RectTransform;
}

namespace wobblo {

enum class FadeOutDirection { X_Axis = 0, X_Axis_Negative = 1, Y_Axis = 2, Y_Axis_Negative = 3 };

// Slides its object in to a target place and out again, for scene data to bind to buttons.
class UIShowHideAnimations : public engine::Component {
public:
    engine::Vector3 TargetPosition;
    engine::Vector3 BasePosition;
    float FadeInTime = 0.5f;
    float FadeOutTime = 0.5f;
    // Hide to a point one and a half screens away instead of to BasePosition.
    bool BaseIsOutOfScreen = true;
    FadeOutDirection _fadeOutDirection = FadeOutDirection::X_Axis;
    engine::Event<> CallBackOnFadeIn;
    engine::Event<> CallBackOnFadeOut;

    void ShowAnimation();
    void HideAnimation();
    // Where HideAnimation goes.
    engine::Vector3 HiddenPosition() const;

protected:
    void OnCreate() override;

private:
    void MoveTo(engine::Vector3 destination, float duration, engine::Event<>& done);

    engine::RectTransform* _rectTransform = nullptr;
};

}  // namespace wobblo
