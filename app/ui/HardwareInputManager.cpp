/*
 * Reads pointer, axes and keys once a frame and reports them through static events. A release is
 * judged as a swipe first, and the axes are asked only when the pointer gave none. Listeners then
 * hear the swipe, the release and the click or double click, in that order.
 */
#include "app/ui/HardwareInputManager.hpp"

#include <cmath>
#include <limits>

#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"

namespace wobblo {
namespace {
// No positive float is smaller than denorm_min, so only an exact zero passes.
bool IsZero(float value) { return std::abs(value) < std::numeric_limits<float>::denorm_min(); }
}  // namespace

SwipeDirection HardwareInputManager::SwipeOf(engine::Vector2 down, engine::Vector2 up, float width) {
    // The movement is scaled to length one, so `width` limits the sideways share and not a
    // distance in pixels. From (0, 0) to (30, 100) x becomes about 0.29, below 0.3, which is UP;
    // (100, 100) gives 0.71 on both axes and so NONE, as does no movement.
    engine::Vector2 direction = up - down;
    const float length = direction.Length();
    if (length > 0) direction = direction / length;
    const float x = direction.x, y = direction.y;
    if (y > 0 && std::abs(x) < width) return SwipeDirection::UP;
    if (y < 0 && std::abs(x) < width) return SwipeDirection::DOWN;
    if (x > 0 && std::abs(y) < width) return SwipeDirection::RIGHT;
    if (x < 0 && std::abs(y) < width) return SwipeDirection::LEFT;
    return SwipeDirection::NONE;
}

SwipeDirection HardwareInputManager::DetectSwipe() const {
    return SwipeOf(m_MouseDownPosition, m_MouseUpPosition, m_SwipeWidth);
}

SwipeDirection HardwareInputManager::DetectKeyboardEmulatedSwipe() {
    const float h = engine::Input::GetAxisRaw("Horizontal");
    const float v = engine::Input::GetAxisRaw("Vertical");
    const float lastH = m_LastHorizontalValue;
    const float lastV = m_LastVerticalValue;
    // Stored before the returns below, so a held key counts as one swipe: the axis has to be back
    // at zero before it can give another.
    m_LastHorizontalValue = h;
    m_LastVerticalValue = v;
    if (v > 0 && IsZero(lastV)) return SwipeDirection::UP;
    if (v < 0 && IsZero(lastV)) return SwipeDirection::DOWN;
    if (h > 0 && IsZero(lastH)) return SwipeDirection::RIGHT;
    if (h < 0 && IsZero(lastH)) return SwipeDirection::LEFT;
    return SwipeDirection::NONE;
}

void HardwareInputManager::Update() {
    using engine::Input;
    const engine::Vector2 pointer = Input::MousePosition();
    if (Input::GetButtonDown("Fire1")) {
        m_MouseDownPosition = pointer;
        OnDown.Invoke(m_MouseDownPosition);
    }
    const bool released = Input::GetButtonUp("Fire1");
    SwipeDirection swipe = SwipeDirection::NONE;
    if (released) {
        m_MouseUpPosition = pointer;
        swipe = DetectSwipe();
    }
    if (swipe == SwipeDirection::NONE) swipe = DetectKeyboardEmulatedSwipe();
    // Raised on frames without a swipe too, so listeners must expect NONE.
    OnSwipe.Invoke(swipe);

    if (released) {
        OnUp.Invoke(m_MouseUpPosition);
        const auto now = static_cast<float>(engine::Time::UnscaledTime());
        // With 0.3 seconds allowed, releases at 1.0 and 1.2 give a click and then a double click;
        // the first click is not held back. A third at 1.4 is a double click again, as the time is
        // renewed on each release.
        if (now - m_LastMouseUpTime < m_DoubleClickTime) {
            OnDoubleClick.Invoke(m_MouseDownPosition);
        } else {
            OnClick.Invoke(m_MouseDownPosition);
        }
        m_LastMouseUpTime = now;
    }
    if (Input::GetButtonDown("Cancel")) OnCancel.Invoke();
    if (Input::GetKeyDown(engine::KeyCode::Escape)) OnBack.Invoke();
}

void HardwareInputManager::OnDestroy() {
    OnSwipe.RemoveAllListeners();
    OnClick.RemoveAllListeners();
    OnDoubleClick.RemoveAllListeners();
    OnDown.RemoveAllListeners();
    OnUp.RemoveAllListeners();
}

}  // namespace wobblo
