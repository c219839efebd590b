#pragma once

#include "app/core/GenericSingleton.hpp"
#include "engine/core/Event.hpp"
#include "engine/math/Vector.hpp"

namespace wobblo {

enum class SwipeDirection { NONE = 0, UP = 1, DOWN = 2, LEFT = 3, RIGHT = 4 };

// Turns raw pointer and key input into clicks, double clicks, swipes and the back key.
class HardwareInputManager : public GenericManager<HardwareInputManager> {
public:
    static inline engine::Event<SwipeDirection> OnSwipe;
    static inline engine::Event<engine::Vector2> OnClick;
    static inline engine::Event<engine::Vector2> OnDown;
    static inline engine::Event<engine::Vector2> OnUp;
    static inline engine::Event<engine::Vector2> OnDoubleClick;
    static inline engine::Event<> OnCancel;
    static inline engine::Event<> OnBack;

    float m_DoubleClickTime = 0.3f;
    float m_SwipeWidth = 0.3f;
    engine::Vector2 m_MouseDownPosition;
    engine::Vector2 m_MouseUpPosition;
    // No release yet: far enough in the past that the first tap is never a double click.
    float m_LastMouseUpTime = -1e9f;
    float m_LastHorizontalValue = 0;
    float m_LastVerticalValue = 0;

    float DoubleClickTime() const { return m_DoubleClickTime; }

    SwipeDirection DetectSwipe() const;
    SwipeDirection DetectKeyboardEmulatedSwipe();

    // The swipe table on a movement from `down` to `up` with tolerance `width`.
    static SwipeDirection SwipeOf(engine::Vector2 down, engine::Vector2 up, float width);

protected:
    void Update() override;
    void OnDestroy() override;
};

}  // namespace wobblo
