/*
 * Pushes raw input events, runs engine frames and reads back the state that game code would see.
 * The pushed events wait in a queue, and a frame takes as many of them as it can show without
 * losing one: a release after its press, or a key after text, is left for the next frame. Touches
 * also drive the mouse position and button 0. The order of pushes and frames is therefore the
 * substance of each test.
 */
#include "engine/input/Input.hpp"

#include <functional>

#include "support/EngineFixture.hpp"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

class InputTest : public testsupport::EngineTest {};

// One input device as a set of functions, so the same frame-by-frame expectations run for mouse,
// key and touch. For the touch row, held reads mouse button 0, which the finger drives.
struct QuickPress {
    const char* name;
    std::function<void()> pushDown;
    std::function<void()> pushUp;
    std::function<bool()> down;
    std::function<bool()> up;
    std::function<bool()> held;
};

TEST_F(InputTest, APressAndReleaseBetweenTwoFramesAreSeenInTwoFrames) {
    const QuickPress cases[] = {
        {"mouse", [] { Input::PushMouseButton(0, true, {5, 5}); }, [] { Input::PushMouseButton(0, false, {5, 5}); },
         [] { return Input::GetMouseButtonDown(0); }, [] { return Input::GetMouseButtonUp(0); },
         [] { return Input::GetMouseButton(0); }},
        {"key", [] { Input::PushKey(KeyCode::Space, true); }, [] { Input::PushKey(KeyCode::Space, false); },
         [] { return Input::GetKeyDown(KeyCode::Space); }, [] { return Input::GetKeyUp(KeyCode::Space); },
         [] { return Input::GetKey(KeyCode::Space); }},
        {"touch", [] { Input::PushTouch(3, TouchPhase::Began, {5, 5}); }, [] { Input::PushTouch(3, TouchPhase::Ended, {5, 5}); },
         [] { return Input::TouchCount() == 1 && Input::GetTouch(0).phase == TouchPhase::Began; },
         [] { return Input::TouchCount() == 1 && Input::GetTouch(0).phase == TouchPhase::Ended; },
         [] { return Input::GetMouseButton(0); }},
    };
    // Each row takes three frames: press and held in the first, release in the second, nothing in
    // the third. The last one also leaves the state idle for the next row.
    for (const QuickPress& c : cases) {
        SCOPED_TRACE(c.name);
        c.pushDown();
        c.pushUp();
        engine.RunFrame();
        EXPECT_TRUE(c.down());
        EXPECT_TRUE(c.held());
        EXPECT_FALSE(c.up());
        engine.RunFrame();
        EXPECT_FALSE(c.down());
        EXPECT_TRUE(c.up());
        EXPECT_FALSE(c.held());
        engine.RunFrame();
        EXPECT_FALSE(c.up());
    }
}

TEST_F(InputTest, EventsAfterASplitKeepTheirOrder) {
    Input::PushMouseButton(0, true, {10, 10});
    Input::PushMouseButton(0, false, {10, 10});
    // The move comes after the release in the queue, so it has to wait along with it. Applied at
    // once, it would put the press of the first frame at (50, 60) instead of (10, 10).
    Input::PushMouseMove({50, 60});
    engine.RunFrame();
    EXPECT_EQ(Input::MousePosition(), (Vector2{10, 10}));
    engine.RunFrame();
    EXPECT_EQ(Input::MousePosition(), (Vector2{50, 60}));
}

TEST_F(InputTest, TheFirstFingerDrivesThePointer) {
    Input::PushTouch(7, TouchPhase::Began, {100, 200});
    engine.RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), (Vector2{100, 200}));
    EXPECT_TRUE(Input::IsPointerTouch());

    Input::PushTouch(7, TouchPhase::Moved, {130, 210});
    engine.RunFrame();
    EXPECT_EQ(Input::MousePosition(), (Vector2{130, 210}));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The change since the previous position: 130 - 100 and 210 - 200.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{30, 10}));

    // A frame without an event for a finger that is still down turns its phase from Moved to
    // Stationary.
    engine.RunFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Input::PushTouch(7, TouchPhase::Ended, {130, 210});
    engine.RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The ended touch is still reported in the frame that shows the release and is gone one frame
    // later.
    engine.RunFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, WithoutMultiTouchOnlyTheFirstFingerCounts) {
    for (bool multiTouch : {false, true}) {
        SCOPED_TRACE(multiTouch);
        Input::SetMultiTouchEnabled(multiTouch);
        Input::PushTouch(1, TouchPhase::Began, {10, 10});
        Input::PushTouch(2, TouchPhase::Began, {500, 500});
        engine.RunFrame();
        EXPECT_EQ(Input::TouchCount(), multiTouch ? 2 : 1);
        // The pointer follows finger 1 in both modes; the second finger may add a touch but does
        // not move the pointer.
        EXPECT_EQ(Input::MousePosition(), (Vector2{10, 10}));
        Input::PushTouch(1, TouchPhase::Ended, {10, 10});
        Input::PushTouch(2, TouchPhase::Ended, {500, 500});
        // One frame shows the ended touches and the next drops them, so the second pass of the
        // loop starts with no fingers down.
        engine.RunFrames(2);
        EXPECT_EQ(Input::TouchCount(), 0);
    }
}

// Drives each key through press and release. A row has either a button or an axis name, and the
// null one skips its checks.
TEST_F(InputTest, VirtualButtonsAndAxesFollowTheirKeys) {
    struct Case {
        KeyCode key;
        const char* button;
        const char* axis;
        float axisValue;
    };
    const Case cases[] = {
        {KeyCode::Escape, "Cancel", nullptr, 0},     {KeyCode::Return, "Submit", nullptr, 0},
        {KeyCode::LeftControl, "Fire1", nullptr, 0}, {KeyCode::RightArrow, nullptr, "Horizontal", 1},
        {KeyCode::A, nullptr, "Horizontal", -1},     {KeyCode::W, nullptr, "Vertical", 1},
        {KeyCode::DownArrow, nullptr, "Vertical", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        Input::PushKey(c.key, true);
        engine.RunFrame();
        if (c.button != nullptr) {
            EXPECT_TRUE(Input::GetButtonDown(c.button));
            EXPECT_TRUE(Input::GetButton(c.button));
        }
        if (c.axis != nullptr) {
            EXPECT_EQ(Input::GetAxisRaw(c.axis), c.axisValue);
            // The smoothed axis moves towards the key's value and gets there within a second.
            EXPECT_GT(Input::GetAxis(c.axis) * c.axisValue, 0);
            engine.RunForSeconds(1);
            EXPECT_EQ(Input::GetAxis(c.axis), c.axisValue);
        }
        Input::PushKey(c.key, false);
        engine.RunFrame();
        if (c.button != nullptr) {
            EXPECT_TRUE(Input::GetButtonUp(c.button));
        }
        if (c.axis != nullptr) {
            EXPECT_EQ(Input::GetAxisRaw(c.axis), 0);
        }
        // Gives the smoothed axis time to settle after the release. RightArrow and A share the
        // Horizontal axis, and a positive remainder from the first would upset the sign check of
        // the second.
        engine.RunForSeconds(1);
    }
}

TEST_F(InputTest, TypedTextIsTheFramesOwnAndMouseWheelToo) {
    Input::PushText("hé");
    Input::PushText("llo");
    Input::PushScroll({0, 1});
    Input::PushScroll({0, 2});
    // Pushes of the same kind add up within a frame: the text pieces are joined in order and the
    // wheel steps sum to 1 + 2 = 3.
    engine.RunFrame();
    EXPECT_EQ(Input::InputString(), "héllo");
    EXPECT_EQ(Input::MouseScrollDelta(), (Vector2{0, 3}));
    engine.RunFrame();
    EXPECT_EQ(Input::InputString(), "");
    EXPECT_EQ(Input::MouseScrollDelta(), (Vector2{0, 0}));
}

TEST_F(InputTest, AKeyTypedAfterTextWaitsForTheNextFrame) {
    Input::PushText("ab");
    Input::PushKey(KeyCode::Backspace, true);
    // Seen in the same frame, the text and the key would lose their order, and a text field could
    // not tell whether to delete before or after inserting the letters.
    engine.RunFrame();
    EXPECT_EQ(Input::InputString(), "ab");
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Backspace));
    engine.RunFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
}

TEST_F(InputTest, ResetForgetsHeldStateAndPendingEvents) {
    Input::PushMouseButton(0, true, {1, 1});
    Input::PushKey(KeyCode::Space, true);
    // This frame turns the two presses into held state, while the text pushed after it is still
    // queued. Reset therefore meets both kinds, and the multi-touch setting besides.
    engine.RunFrame();
    Input::PushText("pending");
    Input::SetMultiTouchEnabled(false);
    Input::Reset();
    engine.RunFrame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::InputString(), "");
    EXPECT_TRUE(Input::IsMultiTouchEnabled());
}

}  // namespace
