#pragma once

#include "app/window/ScreenMapping.h"

#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace Engine
{
class GlContext;
class GlFrameRenderer;
class Runtime;
} // namespace Engine

namespace Kestrune::App
{
// The game's one window: a resizable, high-DPI aware SDL window with an OpenGL ES 3.0 context (desktop
// GL 3.3 core where ES is not offered), drawn by the GL frame renderer at the drawable's pixel size. It feeds
// the runtime's Input from SDL's events (the mouse is finger 0, in the game's pixel space) and keeps the
// Input's screen size equal to the drawable size.
class GameWindow
{
public:
    // Logical size of a new window, points: portrait.
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;

    GameWindow();
    // Closes the window and SDL's video.
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the window and its GL context and sets the runtime Input's screen size. False (error line)
    // when SDL's video, the window, the context or the frame renderer fails.
    bool Open(Engine::Runtime& runtime, const std::string& title);
    // Takes every waiting SDL event: pointer and keys into the Input, focus to the application, a new
    // size to the Input. A close request is only noted (CloseRequested); the caller quits.
    void PumpEvents(Engine::Runtime& runtime);
    bool CloseRequested() const { return _closeRequested; }

    // Draws the runtime's current state; shown by Present.
    void Draw(Engine::Runtime& runtime);
    // Writes what Draw drew as a PNG; call between Draw and Present. False (error line) on failure.
    bool SaveScreenshot(const std::string& path);
    void Present();

    // The SDL window (null before Open); owned by this object.
    SDL_Window* Handle() const;
    int PixelWidth() const { return _mapping.drawableWidth; }
    int PixelHeight() const { return _mapping.drawableHeight; }

private:
    void HandleEvent(const SDL_Event& event, Engine::Runtime& runtime);
    // Reads the window and drawable sizes; a changed drawable size goes to the Input.
    void UpdateSize(Engine::Runtime& runtime);

    std::unique_ptr<Engine::GlContext> _gl;
    std::unique_ptr<Engine::GlFrameRenderer> _frameRenderer;
    ScreenMapping _mapping;
    bool _videoStarted = false;
    bool _closeRequested = false;
};
} // namespace Kestrune::App
