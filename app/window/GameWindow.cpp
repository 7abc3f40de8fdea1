/*
 * Runs the game's SDL window: opens it with a GL context, passes its events to the game, draws and
 * presents. Open has to succeed before PumpEvents, Draw, SaveScreenshot or Present, which use the
 * context or renderer without a null check. In each frame PumpEvents feeds the Input and refreshes
 * the mapping that later pointer events and Draw's pixel size come from. A close request only sets
 * a flag for the caller to read.
 */
#include "app/window/GameWindow.h"

#include "app/window/SdlKeys.h"
#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/PngWriter.h"
#include "engine/render/TextCache.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlFrameRenderer.h"

#include <SDL.h>
#include <vector>

namespace Kestrune::App
{
GameWindow::GameWindow() = default;

GameWindow::~GameWindow()
{
    // The renderer's GL objects go while their context is still there.
    if (_gl) _gl->MakeCurrent();
    _frameRenderer.reset();
    _gl.reset();
    if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_Window* GameWindow::Handle() const
{
    return _gl ? _gl->Window() : nullptr;
}

bool GameWindow::Open(Engine::Runtime& runtime, const std::string& title)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        Engine::Log::Error(std::string("Could not start the video: ") + SDL_GetError());
        return false;
    }
    _videoStarted = true;
    Engine::GlContext::Options options;
    options.title = title;
    options.width = DefaultWidth;
    options.height = DefaultHeight;
    // No vsync: the loop paces itself at the game's target frame rate.
    options.vsync = false;
    _gl = std::make_unique<Engine::GlContext>();
    if (!_gl->Create(options)) return false;
    _frameRenderer = std::make_unique<Engine::GlFrameRenderer>(*_gl);
    if (!_frameRenderer->Init(Engine::TextCache::FindDefaultFont()))
    {
        Engine::Log::Error("Could not set up the GL renderer");
        return false;
    }
    // Fills the mapping and the Input's screen size before the first event or draw; the log line
    // below reads the result.
    UpdateSize(runtime);
    Engine::Log::Info("Window " + std::to_string(DefaultWidth) + "x" + std::to_string(DefaultHeight) +
                      ", drawn at " + std::to_string(PixelWidth()) + "x" + std::to_string(PixelHeight()) +
                      " pixels by " + _gl->Renderer() + " (" + _gl->Version() + ")");
    return true;
}

void GameWindow::PumpEvents(Engine::Runtime& runtime)
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event, runtime);
    // Sizes are read once after the queue is empty, so pointer events in this batch are converted
    // with the mapping from the previous update.
    UpdateSize(runtime);
}

void GameWindow::HandleEvent(const SDL_Event& event, Engine::Runtime& runtime)
{
    Engine::Input& input = runtime.Service<Engine::Input>();
    switch (event.type)
    {
    case SDL_QUIT:
        _closeRequested = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) _closeRequested = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) runtime.App().SetFocus(true);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) runtime.App().SetFocus(false);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
        {
            const Engine::Vector2 at = _mapping.ToGamePixels(event.button.x, event.button.y);
            // The move goes in before the press, so the Input gets the new position first.
            input.PushPointerMove(at);
            input.PushPointerDown(at);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            input.PushPointerUp(_mapping.ToGamePixels(event.button.x, event.button.y));
        break;
    case SDL_MOUSEMOTION:
        input.PushPointerMove(_mapping.ToGamePixels(event.motion.x, event.motion.y));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        // The braces limit the scope of `key`: without them the jump to default would cross its
        // initialisation, which does not compile.
        Engine::Key key = Engine::Key::None;
        // Held keys repeat their down event; the Input wants one down and one up.
        if (event.key.repeat || !TryMapSdlKey(event.key.keysym.sym, key)) break;
        if (event.type == SDL_KEYDOWN)
            input.PushKeyDown(key);
        else
            input.PushKeyUp(key);
        break;
    }
    default:
        break;
    }
}

void GameWindow::UpdateSize(Engine::Runtime& runtime)
{
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(Handle(), &w, &h);
    _gl->DrawableSize(pw, ph);
    // A drawable without area, as a minimised window may have, keeps the last sizes, so no zero
    // size reaches the Input.
    if (pw < 1 || ph < 1) return;
    // Stored before the early return below, so a window size that changes alone still reaches the
    // mapping.
    _mapping.windowWidth = w;
    _mapping.windowHeight = h;
    Engine::Input& input = runtime.Service<Engine::Input>();
    // The Input's own size is compared too, so an Input that holds another size is set again even
    // when the drawable is unchanged.
    if (pw == _mapping.drawableWidth && ph == _mapping.drawableHeight && input.ScreenWidth() == pw &&
        input.ScreenHeight() == ph)
        return;
    _mapping.drawableWidth = pw;
    _mapping.drawableHeight = ph;
    input.SetScreenSize(pw, ph);
}

void GameWindow::Draw(Engine::Runtime& runtime)
{
    _frameRenderer->Draw(runtime, PixelWidth(), PixelHeight());
}

bool GameWindow::SaveScreenshot(const std::string& path)
{
    std::vector<std::uint8_t> rgba;
    // Reading runs first; if it fails, nothing is written, and either failure ends in the one
    // error line.
    if (_frameRenderer->ReadPixels(rgba) &&
        Engine::SavePngRgba(rgba, _frameRenderer->Width(), _frameRenderer->Height(), path))
        return true;
    Engine::Log::Error("Could not save the screenshot " + path);
    return false;
}

void GameWindow::Present()
{
    _frameRenderer->Present();
}
} // namespace Kestrune::App
