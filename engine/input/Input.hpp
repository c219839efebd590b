#pragma once

#include <string>
#include <string_view>

#include "engine/math/Vector.hpp"

namespace engine {

enum class KeyCode {
    None, Escape, Return, Backspace, Delete, Tab, Space, LeftArrow, RightArrow, UpArrow, DownArrow, Home, End,
    LeftShift, RightShift, LeftControl, RightControl, F11,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// The user's input as the frame sees it. Positions are screen pixels, y up from the bottom-left.
// The mouse and touches are one pointer: a touch moves the mouse and presses button 0 (unless
// mouse simulation is off), and only the first finger counts unless multi-touch is on.
//
// The platform (window, automation) pushes events at any time; they take effect at the start of
// the next frame. A press and its release pushed between the same two frames are seen in two
// frames, so that a quick tap is never lost.
class Input {
public:
    static Vector2 MousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Wheel movement in this frame (y positive away from the user).
    static Vector2 MouseScrollDelta();

    static int TouchCount();
    static Touch GetTouch(int index);
    static bool IsMultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    static bool IsSimulatingMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool simulate);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Virtual buttons: "Fire1" (mouse button 0, a touch, left control), "Cancel" (escape, which is
    // also the device's back key), "Submit" (return).
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // "Horizontal" (left and right arrows, A and D) and "Vertical" (down and up arrows, S and W):
    // -1, 0 or 1.
    static float GetAxisRaw(std::string_view name);
    static float GetAxis(std::string_view name);
    // Text typed in this frame (UTF-8).
    static const std::string& InputString();

    // Feeding, from the platform or automation.
    static void PushMouseMove(Vector2 position);
    static void PushMouseButton(int button, bool down, Vector2 position);
    static void PushScroll(Vector2 delta);
    static void PushTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void PushKey(KeyCode key, bool down);
    static void PushText(std::string_view utf8);

    // True when the pointer is a finger rather than a mouse: it hovers nothing once lifted.
    static bool IsPointerTouch();

    // Applies the pushed events; the engine's input system calls it at the start of each frame.
    static void BeginFrame();
    // Hooks BeginFrame into the running engine's early phase, once per engine. Every use of the
    // input calls it, so whoever reads or feeds input first brings the system up.
    static void Install();
    // Forgets everything (a new engine, a lost window focus).
    static void Reset();
};

}  // namespace engine
