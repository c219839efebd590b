/*
 * Runs an SDL window, or an offscreen surface in headless mode, as a render system of the engine.
 * Opening creates the renderer, publishes the screen size and attaches to the current engine,
 * which then calls back once per render phase to draw and present. Polled SDL events are
 * translated into engine input, pause, resize and quit requests. Sizes and positions handed to the
 * engine are in pixels with y pointing up.
 */
#include "engine/platform/Window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/render/CanvasRenderer.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine {
namespace {

// Open windows in order of opening. The pointers do not own: each window removes itself in its
// destructor.
std::vector<Window*>& OpenWindows() {
    static std::vector<Window*> windows;
    return windows;
}

KeyCode ToKeyCode(SDL_Keycode key) {
    // Counts on KeyCode A to Z, and Alpha0 to Alpha9 below, being consecutive as SDL's codes are:
    // SDLK_c is SDLK_a + 2, so it becomes A + 2.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
        case SDLK_ESCAPE:
        // The device's back key arrives as this on Android; the program treats it as escape.
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_F11: return KeyCode::F11;
        default: return KeyCode::None;
    }
}

void SetPaused(bool paused) {
    if (Engine::HasCurrent()) Engine::Current().SetPaused(paused);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    // A static initialiser runs once, so the reset callback is registered a single time however
    // many windows open.
    static const bool resetRegistered = [] {
        Engine::OnEngineReset([] {
            // Windows attached to the current engine forget it and their system id, so a later
            // Detach does not try to remove a system with an outdated id.
            for (Window* window : OpenWindows())
                if (window->_engine == &Engine::Current()) window->_engine = nullptr, window->_systemId = 0;
        });
        return true;
    }();
    (void)resetRegistered;

    // The engine's input makes its own mouse from touches; SDL's copies would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Asks for linear filtering. SDL reads this hint when a texture is created, so it must be set
    // before any exist.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // The last argument 0 keeps an audio driver that the environment already names.
    if (options.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);

    std::unique_ptr<Window> window(new Window());
    window->_headless = options.headless;
    const bool created = options.headless ? window->CreateHeadless(std::max(1, options.width), std::max(1, options.height))
                                          : window->CreateWindowed(options);
    // The half-built window is destroyed here, and its destructor releases whatever was created
    // before the failure.
    if (!created) return nullptr;
    OpenWindows().push_back(window.get());
    // Runs before attaching, so the frame size and Screen are right by the first rendered frame.
    window->UpdateSize();
    if (Engine::HasCurrent()) window->AttachTo(Engine::Current());
    return window;
}

// Detaching comes first because the engine's render callback holds this pointer. The renderer goes
// before its window, and the SDL subsystems go last.
Window::~Window() {
    Detach();
    std::erase(OpenWindows(), this);
    DestroyRendering();
    if (_window != nullptr) SDL_DestroyWindow(_window);
    if (_subsystems != 0) SDL_QuitSubSystem(_subsystems);
}

// The most recently opened window that still exists, or null when there is none.
Window* Window::Current() { return OpenWindows().empty() ? nullptr : OpenWindows().back(); }

bool Window::CreateHeadless(int width, int height) {
    // Video is not started, so headless mode needs no display.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("SDL failed to start: ") + SDL_GetError());
        return false;
    }
    // Recorded straight after the start, so the destructor shuts the subsystem down even if a
    // later step fails.
    _subsystems = SDL_INIT_EVENTS;
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    _renderer = _surface != nullptr ? SDL_CreateSoftwareRenderer(_surface) : nullptr;
    if (_renderer == nullptr) {
        Log::Error(std::string("cannot draw headless: ") + SDL_GetError());
        return false;
    }
    _canvasRenderer = std::make_unique<CanvasRenderer>(_renderer, _surface);
    return true;
}

bool Window::CreateWindowed(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("SDL failed to start its video: ") + SDL_GetError());
        return false;
    }
    _subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    // With high-DPI allowed, the drawable can have more pixels than the window has points, which
    // is why UpdateSize asks the renderer for its size and ToScreen scales positions.
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, options.width), std::max(1, options.height), flags);
    if (_window == nullptr) {
        Log::Error(std::string("cannot open a window: ") + SDL_GetError());
        return false;
    }
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (_renderer == nullptr) {
        Log::Warning(std::string("no accelerated renderer, drawing in software: ") + SDL_GetError());
        // Software drawing is the second choice; the window fails to open only if this is refused
        // too.
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (_renderer == nullptr) {
        Log::Error(std::string("cannot draw in the window: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer, &info);
    Log::Info(std::string("drawing with ") + info.name);
    _canvasRenderer = std::make_unique<CanvasRenderer>(_renderer);
    return true;
}

// Releases dependants before what they depend on: canvas renderer, frame texture, renderer,
// surface. Each pointer is cleared, so calling this twice, as Resize and then the destructor do,
// is harmless.
void Window::DestroyRendering() {
    _canvasRenderer.reset();
    if (_frame != nullptr) SDL_DestroyTexture(_frame);
    _frame = nullptr;
    if (_renderer != nullptr) SDL_DestroyRenderer(_renderer);
    _renderer = nullptr;
    if (_surface != nullptr) SDL_FreeSurface(_surface);
    _surface = nullptr;
}

// A window's back buffer is undefined once shown, so a real window draws into a texture of its
// own and copies that to the screen: the frame stays there for screenshots.
void Window::CreateFrameTarget() {
    if (_frame != nullptr) SDL_DestroyTexture(_frame);
    _frame = nullptr;
    // Headless drawing already stays in its surface. Where render targets are unsupported _frame
    // stays null, and Draw and Present then work on the back buffer directly.
    if (_headless || SDL_RenderTargetSupported(_renderer) == SDL_FALSE) return;
    _frame = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, _width, _height);
    // A new texture starts with undefined pixels, so the next frame may not rely on anything drawn
    // earlier.
    if (_canvasRenderer) _canvasRenderer->Invalidate();
}

// Brings the stored size, the frame texture and Screen into line with the renderer's real output.
// It needs a live renderer.
void Window::UpdateSize() {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    const bool changed = width != _width || height != _height;
    // At least one pixel each way, because textures and scale factors are built from these
    // numbers.
    _width = std::max(1, width);
    _height = std::max(1, height);
    // A windowed renderer without a frame texture tries again here even when the size is
    // unchanged.
    if (changed || (_frame == nullptr && !_headless)) CreateFrameTarget();
    // 96 stands in when there is no window or the display does not tell its density.
    float dpi = 96;
    if (_window != nullptr) {
        float diagonal = 0, horizontal = 0, vertical = 0;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_window), &diagonal, &horizontal, &vertical) == 0 && horizontal > 0)
            dpi = horizontal;
    }
    Screen::Set(_width, _height, dpi);
}

void Window::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (!_headless) {
        SDL_SetWindowSize(_window, width, height);
        // Read back from SDL instead of trusting the request, since the window system may grant
        // another size.
        UpdateSize();
        return;
    }
    // The software renderer is bound to its surface, and the caches to the renderer.
    DestroyRendering();
    CreateHeadless(width, height);
    // Publishes the new surface's size to Screen, since no window event does so in headless mode.
    UpdateSize();
}

bool Window::IsFullscreen() const {
    // SDL's desktop-fullscreen flag includes this bit, so the test covers both kinds of
    // fullscreen.
    return _window != nullptr && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Does nothing in headless mode, where there is no window.
void Window::SetFullscreen(bool fullscreen) {
    if (_window == nullptr) return;
    SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateSize();
}

// Detaching first keeps a window to one render system at a time; attaching twice would otherwise
// draw every frame twice.
void Window::AttachTo(Engine& engine) {
    Detach();
    _engine = &engine;
    // The callback captures this window, so it must be removed before the window is destroyed.
    _systemId = engine.AddSystem(FramePhase::Render, [this] { RenderFrame(); });
}

void Window::Detach() {
    // The stored engine is compared with the current one before it is used, so an engine that is
    // no longer current is simply forgotten, not called.
    if (_engine != nullptr && Engine::HasCurrent() && &Engine::Current() == _engine) _engine->RemoveSystem(_systemId);
    _engine = nullptr;
    _systemId = 0;
}

void Window::RenderFrame() {
    // The program ends after this frame: nobody would see it.
    if (_engine != nullptr && _engine->IsQuitRequested()) return;
    // The layout pass fits the canvases too; doing it here as well keeps a frame right when the
    // window changed size after layout ran.
    for (Canvas* canvas : Canvas::SortedRootCanvases()) canvas->ApplyScreen(_width, _height);
    // Drawing fills the frame and presenting shows it; kept apart so that the finished frame can
    // also be read back.
    Draw();
    Present();
}

void Window::Draw() {
    // From here until the target is reset, drawing lands in the frame texture, not in the window.
    if (_frame != nullptr) SDL_SetRenderTarget(_renderer, _frame);
    // A window's back buffer is undefined after it is shown: without a frame target of its own
    // every frame is drawn whole.
    if (!_headless && _frame == nullptr) _canvasRenderer->Invalidate();
    // Clamps before converting, since a float outside the byte's range has no defined result, and
    // adds 0.5 to round: 0.5 becomes 127.5 + 0.5 = 128, and 1.0 stays 255.
    auto channel = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    _canvasRenderer->DrawFrame(_width, _height, {channel(clearColor.r), channel(clearColor.g), channel(clearColor.b), 255});
    // Back to the window, so that Present copies the texture to the screen and not onto itself.
    if (_frame != nullptr) SDL_SetRenderTarget(_renderer, nullptr);
    // Queued commands run now, so that a screenshot right after sees the whole frame.
    SDL_RenderFlush(_renderer);
}

void Window::Present() {
    // The surface is already the result; there is no screen to show it on.
    if (_headless) return;
    if (_frame != nullptr) {
        // Clears a clip rectangle that may still be set, which would cut off part of the copy.
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_RenderCopy(_renderer, _frame, nullptr, nullptr);
    }
    SDL_RenderPresent(_renderer);
}

// Returns a copy of the last drawn frame without drawing a new one, or null when SDL cannot read
// it.
std::shared_ptr<Texture> Window::ReadFrame() {
    auto frame = std::make_shared<Texture>(_width, _height, "frame");
    if (_frame != nullptr) SDL_SetRenderTarget(_renderer, _frame);
    // RGBA32 means the bytes lie in the order red, green, blue, alpha on any machine. A row is
    // _width * 4 bytes with no padding, which must match the texture's layout.
    const int status = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame->Pixels().data(), _width * 4);
    // Reset before the status is checked, so a failed read does not leave drawing aimed at the
    // texture.
    if (_frame != nullptr) SDL_SetRenderTarget(_renderer, nullptr);
    if (status != 0) {
        Log::Warning(std::string("cannot read the frame: ") + SDL_GetError());
        return nullptr;
    }
    // What is on screen is opaque, whatever a render target kept in its alpha.
    auto& pixels = frame->Pixels();
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    frame->MarkChanged();
    return frame;
}

// Saves what was drawn last, so a caller who wants newer content must let a frame render first.
bool Window::SaveScreenshot(const std::filesystem::path& path) {
    auto frame = ReadFrame();
    if (!frame || !ImageCodec::SavePng(*frame, path)) {
        Log::Warning("cannot save a screenshot to " + path.string());
        return false;
    }
    return true;
}

// Empties the whole queue in one call, so everything that has arrived reaches Input together.
void Window::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) HandleEvent(event);
}

Vector2 Window::ToScreen(int x, int y) const {
    // Events come in window points; drawing is in pixels, y up.
    float scaleX = 1, scaleY = 1;
    if (_window != nullptr) {
        int w = 0, h = 0;
        SDL_GetWindowSize(_window, &w, &h);
        if (w > 0 && h > 0) scaleX = static_cast<float>(_width) / w, scaleY = static_cast<float>(_height) / h;
    }
    // In a window of 800 by 600 points drawn at 1600 by 1200 pixels, the point (100, 50) becomes x
    // = 200 and y = 1200 - 100 = 1100. Headless, both scales stay 1 and only y is flipped.
    return {x * scaleX, _height - y * scaleY};
}

// Maps SDL's arbitrary finger ids to small numbers that stay fixed while the finger is down. With
// fingers 0 and 1 down, lifting 0 frees that number for the next touch, while the other finger
// remains 1.
int Window::FingerIndex(long long fingerId, bool release) {
    auto it = _fingers.find(fingerId);
    if (it == _fingers.end()) {
        // The smallest free number, so that the first finger down is finger 0 like on a phone.
        int index = 0;
        while (std::any_of(_fingers.begin(), _fingers.end(), [index](const auto& f) { return f.second == index; }))
            ++index;
        it = _fingers.emplace(fingerId, index).first;
    }
    const int index = it->second;
    // The number is copied before the entry goes, so the lift itself is still reported under the
    // finger's own number. An unknown id that is released gets a number and leaves no entry
    // behind.
    if (release) _fingers.erase(it);
    return index;
}

// The single place where SDL events enter the engine; types not listed are ignored.
void Window::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: Application::Quit(); break;
        case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
        case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
        case SDL_WINDOWEVENT: HandleWindowEvent(event); break;
        // The frame target's pixels may be gone with the device.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (_canvasRenderer) _canvasRenderer->Invalidate();
            break;
        case SDL_MOUSEMOTION:
            // Mouse events that SDL makes from touches are skipped here too, as the finger events
            // already report them.
            if (event.motion.which != SDL_TOUCH_MOUSEID) Input::PushMouseMove(ToScreen(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            // SDL numbers left, middle, right from 1; the engine from 0 as left, right, middle.
            const int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                               : event.button.button == SDL_BUTTON_RIGHT ? 1
                               : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                          : -1;
            // Extra buttons, such as the side buttons of a mouse, map to -1 and are dropped.
            if (button >= 0)
                Input::PushMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN, ToScreen(event.button.x, event.button.y));
            break;
        }
        case SDL_MOUSEWHEEL: {
            // SDL marks a reversed wheel direction instead of correcting it; multiplying by -1
            // gives both settings the same sign.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::PushScroll({event.wheel.preciseX * flip, event.wheel.preciseY * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool up = event.type == SDL_FINGERUP;
            const int finger = FingerIndex(static_cast<long long>(event.tfinger.fingerId), up);
            // Finger positions run from 0 to 1 with y down, so they scale by the pixel size
            // directly, without ToScreen. In a frame of 800 by 600, (0.25, 0.25) becomes (200,
            // 450).
            const Vector2 position{event.tfinger.x * _width, (1.0f - event.tfinger.y) * _height};
            const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : up                         ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
            Input::PushTouch(finger, phase, position);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key reports one press only; repeated characters still arrive as text input
            // events.
            if (event.key.repeat != 0) break;
            const KeyCode key = ToKeyCode(event.key.keysym.sym);
            // Switches fullscreen on the press alone, otherwise the release would switch it back.
            // The key is still passed on to Input afterwards.
            if (key == KeyCode::F11 && event.type == SDL_KEYDOWN) SetFullscreen(!IsFullscreen());
            if (key != KeyCode::None) Input::PushKey(key, event.type == SDL_KEYDOWN);
            break;
        }
        // Typed text travels apart from key presses, because layouts and input methods decide
        // which characters a key gives.
        case SDL_TEXTINPUT: Input::PushText(event.text.text); break;
        default: break;
    }
}

void Window::HandleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Application::Quit(); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Releases that happen while another window has the focus never arrive here, so
            // pressed keys and fingers are forgotten now instead of staying down.
            Input::Reset();
            // Forgotten along with the input, so the next touch starts at finger 0 again.
            _fingers.clear();
            SetPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        // Resumes on either event; losing the focus and minimising both paused the engine, and
        // pausing is a plain on or off, not a count.
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetPaused(false); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        // Another display can differ in density as well as in pixel size, so both events measure
        // everything again.
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: UpdateSize(); break;
        default: break;
    }
}

}  // namespace engine
