#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/graphics/Texture.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace engine {

class CanvasRenderer;
class Engine;

struct WindowOptions {
    std::string title = "wobblo";
    int width = 1280;
    int height = 720;
    // Draws into memory with the software renderer: no display, no window, same pictures.
    bool headless = false;
    bool fullscreen = false;
};

// The program's window and the host of its drawing. Each frame, in the engine's render phase, it
// fits the root canvases to its size, draws them and shows the frame; it turns the system's events
// into input, pause, resume and quit. The last frame stays readable for screenshots.
//
// Without a display (tests, automation, store screenshots) it runs headless: the software renderer
// draws into a surface in memory, which needs no video driver at all.
class Window {
public:
    // A soft cream, friendlier than black behind screens that do not fill the window.
    static constexpr Color kDefaultClearColor = Color::FromHex(0xFFF4E0);

    // Opens the window and, when an engine runs, installs the drawing on it; nullptr (and a log
    // line) when SDL cannot give us one.
    static std::unique_ptr<Window> Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The open window, or nullptr.
    static Window* Current();

    bool IsHeadless() const { return _headless; }
    // The size drawn at, in pixels (more than the window's size on a high-density display).
    int Width() const { return _width; }
    int Height() const { return _height; }
    // A headless window takes the new size at once; a real one asks the window manager.
    void Resize(int width, int height);
    bool IsFullscreen() const;
    void SetFullscreen(bool fullscreen);

    Color clearColor = kDefaultClearColor;

    // Hands every waiting system event on; call once before each frame.
    void PollEvents();
    // Handles one event as PollEvents would.
    void HandleEvent(const SDL_Event& event);

    // Draws in this engine's render phase from now on (Open does it for the running engine).
    void AttachTo(Engine& engine);
    void Detach();

    // What the render phase does: fit the canvases, draw them, show the frame.
    void RenderFrame();
    void Draw();
    void Present();

    // The last drawn frame, rows from the top, opaque.
    std::shared_ptr<Texture> ReadFrame();
    bool SaveScreenshot(const std::filesystem::path& path);

    CanvasRenderer& GetCanvasRenderer() { return *_canvasRenderer; }
    SDL_Renderer* GetSdlRenderer() { return _renderer; }

private:
    Window() = default;
    bool CreateHeadless(int width, int height);
    bool CreateWindowed(const WindowOptions& options);
    void CreateFrameTarget();
    void DestroyRendering();
    void UpdateSize();
    void HandleWindowEvent(const SDL_Event& event);
    Vector2 ToScreen(int x, int y) const;
    int FingerIndex(long long fingerId, bool release);

    bool _headless = true;
    SDL_Window* _window = nullptr;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _frame = nullptr;
    std::unique_ptr<CanvasRenderer> _canvasRenderer;
    unsigned _subsystems = 0;
    int _width = 0;
    int _height = 0;
    Engine* _engine = nullptr;
    int _systemId = 0;
    std::map<long long, int> _fingers;
};

}  // namespace engine
