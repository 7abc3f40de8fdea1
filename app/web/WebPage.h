#pragma once

#include "app/web/HeldReleases.h"
#include "app/window/ScreenMapping.h"
#include "engine/math/Vector2.h"

#include <memory>
#include <string>

namespace Engine
{
class GlContext;
class GlFrameRenderer;
class Runtime;
} // namespace Engine

namespace Kestrune::App
{
class GameHost;

// The game's page in a browser: the canvas `#canvas` (index.html frames it portrait, 540 x 960 scaled
// to the page) with a WebGL2 context drawn by the GL frame renderer at the canvas's CSS size times the
// device pixel ratio. It feeds the host's Input from the page's events: the left mouse button and the
// first finger of a touch are finger 0 (in the game's pixel space), keys by where they sit
// (KeyCodes.h, repeats dropped), every press down for at least a game frame (HeldReleases.h); the
// page becoming hidden or shown is the application's focus, and
// the page's hide (`pagehide`) its quit notice, so the framework saves. The application's links open
// in a new tab. One page at a time.
class WebPage
{
public:
    static constexpr const char* Canvas = "#canvas";

    explicit WebPage(GameHost& host);
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // Makes the context and the renderer (text from `fontPath`) and starts taking the page's events.
    // False (an error line, and the page's message) when the browser gives no WebGL2 or the
    // renderer cannot be set up.
    bool Open(const std::string& fontPath);
    // Follows the canvas's size on the page; a new size goes to the Input.
    void UpdateSize();
    // Draws the runtime's current state; the browser shows it when the frame callback returns.
    void Draw();
    int PixelWidth() const { return _mapping.drawableWidth; }
    int PixelHeight() const { return _mapping.drawableHeight; }
    // The CSS pixel of the canvas (origin top-left) at a game pixel (origin bottom-left).
    void ToPagePoint(float gameX, float gameY, float& pageX, float& pageY) const;

    // Replaces the page's loading view by a plain message (a fault the player should read).
    static void ShowMessage(const std::string& text);

    // The page's events (called from the browser's event handlers); points in the page's view
    // (`clientX`, `clientY`), CSS pixels.
    void PointerDown(long x, long y);
    void PointerMove(long x, long y);
    void PointerUp(long x, long y);
    // One finger plays: the first touch to start, until it ends (`id`: the touch's identifier).
    void TouchStarted(long id, long x, long y);
    void TouchMoved(long id, long x, long y);
    void TouchEnded(long id, long x, long y);
    void Key(const char* code, bool down, bool repeat);
    void Visibility(bool visible);
    // Call after each game frame (HeldReleases.h).
    void FrameStepped();
    void Hide();

private:
    GameHost& _host;
    std::unique_ptr<Engine::GlContext> _gl;
    std::unique_ptr<Engine::GlFrameRenderer> _renderer;
    // A point of the page's view in the game's pixels.
    Engine::Vector2 ToGame(long x, long y) const;

    HeldReleases _releases;
    ScreenMapping _mapping;
    // The canvas's top-left corner in the page's view, CSS pixels (read with its size every frame).
    double _left = 0.0;
    double _top = 0.0;
    bool _fingerDown = false;
    bool _touching = false;
    long _touch = 0; // the identifier of the touch that is the finger, while `_touching`
};
} // namespace Kestrune::App
