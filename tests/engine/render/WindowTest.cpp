/*
 * Checks the window as the link between the system and the engine: its size becomes the screen
 * size, system events turn into pause, quit and input, and each engine frame is drawn until the
 * window is detached or a quit is asked. Events are built by hand and passed straight to the
 * window's handler, so no real display or event queue has to deliver them. Input is read only
 * after an engine frame has run, since that is when queued events take effect.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "engine/graphics/ImageCodec.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/render/RenderFixture.hpp"

using namespace engine;

namespace {

// Adds helpers for made-up SDL events to the render fixture, whose screen is 200 by 100.
class WindowTest : public testsupport::RenderTest {
protected:
    void Send(SDL_Event event) { window->HandleEvent(event); }
    static SDL_Event WindowEvent(SDL_WindowEventID id) {
        // Cleared first, so fields a test does not set are zero and not left over from the stack.
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        return event;
    }
};

TEST_F(WindowTest, HeadlessWindowIsTheCurrentOneAndSetsTheScreen) {
    ASSERT_TRUE(window);
    EXPECT_EQ(Window::Current(), window.get());
    EXPECT_TRUE(window->IsHeadless());
    EXPECT_EQ(Screen::Width(), 200);
    EXPECT_EQ(Screen::Height(), 100);

    window->Resize(320, 180);
    EXPECT_EQ(Screen::Width(), 320);
    auto frame = Frame();
    EXPECT_EQ(frame->GetWidth(), 320);
    EXPECT_EQ(frame->GetHeight(), 180);

    // Destroying the window must also clear the current-window pointer, or later callers would
    // reach a dead object.
    window.reset();
    EXPECT_EQ(Window::Current(), nullptr);
}

TEST_F(WindowTest, ScreenshotIsAPngOfTheLastFrame) {
    MakeImage(MakeCanvas(), 10, 10, 50, 50, Color::FromHex(0x40A060));
    auto frame = Frame();
    const auto path = std::filesystem::temp_directory_path() / "wobblo-window-shot.png";
    ASSERT_TRUE(window->SaveScreenshot(path));
    auto saved = ImageCodec::LoadFile(path);
    // Removed before the check below, so a failed load leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(saved);
    // PNG loses nothing, so the pixels must match exactly and not just closely.
    EXPECT_EQ(saved->Pixels(), frame->Pixels());
    EXPECT_EQ(At(*saved, 30, 30), 0x40A060u);
}

TEST_F(WindowTest, SystemEventsBecomeQuitPauseAndResume) {
    // Losing focus and being minimised each pause on their own, and each has its own event that
    // resumes.
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(engine.IsPaused());
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(engine.IsPaused());
    Send(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(engine.IsPaused());
    Send(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(engine.IsPaused());

    EXPECT_FALSE(engine.IsQuitRequested());
    Send(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(engine.IsQuitRequested());
}

TEST_F(WindowTest, PointerAndKeysReachTheInputWithYUp) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 30;
    // SDL counts y from the top, so 20 in a window 100 high arrives as 100 - 20 = 80.
    press.button.y = 20;
    Send(press);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_AC_BACK;
    Send(key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event holds a fixed array, so the copy is bounded by its size.
    SDL_strlcpy(text.text.text, "é", sizeof text.text.text);
    Send(text);
    // One frame takes in all three events together, so "down in this frame" holds for both the
    // button and the key.
    engine.RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), (Vector2{30, 80}));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "the back key";
    EXPECT_EQ(Input::InputString(), "é");

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // A large system id shows that it is replaced by a small number and not passed on.
    finger.tfinger.fingerId = 987654321;
    // SDL gives finger positions as fractions of the window: 0.5 * 200 = 100 across, and (1 -
    // 0.25) * 100 = 75 upwards.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Send(finger);
    engine.RunFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "fingers are numbered from 0";
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{100, 75}));
}

TEST_F(WindowTest, DrawingStopsWithTheEngineItWasInstalledOn) {
    MakeImage(MakeCanvas(), 0, 0, 200, 100, Color::FromHex(0x102030));
    EXPECT_EQ(At(*Frame(), 100, 50), 0x102030u);
    window->Detach();
    window->clearColor = Color::White();
    engine.RunFrame();
    // ReadFrame is used here because it reads back what was drawn last.
    EXPECT_EQ(At(*window->ReadFrame(), 100, 50), 0x102030u) << "the old frame stays";
}

TEST_F(WindowTest, TheFrameInWhichTheQuitIsAskedIsNotDrawn) {
    Image* box = MakeImage(MakeCanvas(), 0, 0, 200, 100, Color::FromHex(0x102030));
    EXPECT_EQ(At(*Frame(), 100, 50), 0x102030u);
    // Changed before the quit is asked, so a frame drawn by mistake would show 0x405060.
    box->color = Color::FromHex(0x405060);
    engine.RequestQuit();
    EXPECT_EQ(At(*Frame(), 100, 50), 0x102030u) << "the program ends with what was on screen";
}

}  // namespace
