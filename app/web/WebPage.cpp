/*
 * Connects the browser page to the game host: it creates the GL context and renderer on the
 * canvas, keeps the drawing size in step with the page, and feeds mouse, touch, key, visibility
 * and page-hide events to the game. The browser callbacks are free functions that reach the object
 * through s_page, which Open sets. Pointer and key events then pass through HeldReleases, so
 * FrameStepped must follow each game frame for held releases to go out. Open has to succeed before
 * Draw, which uses the renderer made there.
 */
#include "app/web/WebPage.h"

#include "app/GameHost.h"
#include "app/web/KeyCodes.h"
#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlFrameRenderer.h"

#include <cmath>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace Kestrune::App
{
namespace
{
// The page that receives the browser's events; null until Open has succeeded that far and again
// after that page's destruction, so each callback checks it first.
WebPage* s_page = nullptr;

EM_JS(void, ShowPageMessage, (const char* text), {
    var message = UTF8ToString(text);
    if (Module.kestruneMessage)
        Module.kestruneMessage(message);
    else
        document.body.textContent = message;
});

// `pagehide` has no html5.h callback; a page restored from the back-forward cache after its quit
// starts again from the saved values.
EM_JS(void, ListenForPageHide, (), {
    window.addEventListener(
        "pagehide", function() { Module._kestrune_web_page_hide(); });
    window.addEventListener(
        "pageshow", function(event) {
            if (event.persisted) location.reload();
        });
});

// Where the canvas's top-left corner is in the page's view, CSS pixels.
EM_JS(void, ReadCanvasCorner, (const char* canvas, double* left, double* top), {
    var element = document.querySelector(UTF8ToString(canvas));
    var rect = element ? element.getBoundingClientRect() : {left : 0, top : 0};
    HEAPF64[left >> 3] = rect.left;
    HEAPF64[top >> 3] = rect.top;
});

// The application's links (only http and https reach here) open in a new tab, not holding this page.
EM_JS(void, OpenInNewTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* /*user*/)
{
    // Only the main button plays. Moves pass this test too, as browsers report button 0 for a
    // move.
    if (!s_page || event->button != 0) return EM_FALSE;
    // Ups and moves come from the whole page: every point is taken from the page's view (clientX) and
    // moved to the canvas's corner by the page.
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) s_page->PointerDown(event->clientX, event->clientY);
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) s_page->PointerUp(event->clientX, event->clientY);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) s_page->PointerMove(event->clientX, event->clientY);
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* /*user*/)
{
    if (!s_page) return EM_FALSE;
    for (int i = 0; i < event->numTouches; ++i)
    {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The list also carries fingers that are merely resting on the screen; only those this
        // event is about are passed on.
        if (!touch.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
            s_page->TouchStarted(touch.identifier, touch.clientX, touch.clientY);
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
            s_page->TouchMoved(touch.identifier, touch.clientX, touch.clientY);
        if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
            s_page->TouchEnded(touch.identifier, touch.clientX, touch.clientY);
    }
    // Handled here: the browser neither scrolls nor sends the mouse events it would emulate.
    return EM_TRUE;
}

// A repeated down event is claimed from the browser as well, although WebPage::Key drops it, so
// holding Space does not scroll the page.
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* /*user*/)
{
    if (!s_page) return EM_FALSE;
    s_page->Key(event->code, type == EMSCRIPTEN_EVENT_KEYDOWN, event->repeat != 0);
    Engine::Key key = Engine::Key::None;
    // The game's keys are not the page's too (Space would scroll, Tab move the focus); others are.
    return TryMapBrowserKey(event->code, key) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* event, void* /*user*/)
{
    if (s_page) s_page->Visibility(!event->hidden);
    return EM_FALSE;
}
} // namespace

WebPage::WebPage(GameHost& host) : _host(host) {}

// The renderer's GL objects belong to the context, so the context is made current and the renderer
// destroyed before it. The link opener is cleared so the application does not keep this page's
// handler.
WebPage::~WebPage()
{
    if (s_page == this) s_page = nullptr;
    _host.Runtime().App().SetLinkOpener({});
    if (_gl) _gl->MakeCurrent();
    _renderer.reset();
    _gl.reset();
}

// Context, renderer and size come first, the event callbacks last: a failure returns before s_page
// is set or any callback is registered, with a message already shown to the player.
bool WebPage::Open(const std::string& fontPath)
{
    _gl = std::make_unique<Engine::GlContext>();
    Engine::GlContext::Options options;
    options.canvas = Canvas;
    if (!_gl->Create(options))
    {
        ShowMessage("This game needs WebGL2, which this browser does not offer (or has switched off).");
        return false;
    }
    _renderer = std::make_unique<Engine::GlFrameRenderer>(*_gl);
    if (!_renderer->Init(fontPath))
    {
        Engine::Log::Error("Could not set up the GL renderer");
        ShowMessage("The game could not set up its drawing on this browser's WebGL2.");
        return false;
    }
    UpdateSize();
    s_page = this;
    emscripten_set_mousedown_callback(Canvas, nullptr, EM_TRUE, OnMouse);
    // Ups and moves come from the whole page, so a drag that leaves the canvas still ends.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouse);
    // The canvas is enough for touches: the browser keeps sending a touch's events to the element
    // it began on, even when the finger slides off.
    emscripten_set_touchstart_callback(Canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(Canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(Canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(Canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
    ListenForPageHide();
    _host.Runtime().App().SetLinkOpener(
        [](const std::string& url)
        {
            OpenInNewTab(url.c_str());
            return true;
        });
    Engine::Log::Info("Canvas drawn at " + std::to_string(PixelWidth()) + "x" +
                      std::to_string(PixelHeight()) + " pixels by " + _gl->Renderer() + " (" +
                      _gl->Version() + ")");
    return true;
}

void WebPage::UpdateSize()
{
    double cssWidth = 0.0, cssHeight = 0.0;
    // A canvas that is collapsed or cannot be measured keeps its last size, which avoids a
    // drawable of zero pixels.
    if (emscripten_get_element_css_size(Canvas, &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS ||
        cssWidth < 1.0 || cssHeight < 1.0)
        return;
    // Read on every call, even when the size is unchanged, because scrolling or layout can move
    // the canvas and ToGame subtracts this corner.
    ReadCanvasCorner(Canvas, &_left, &_top);
    const double ratio = emscripten_get_device_pixel_ratio();
    // The canvas is drawn in device pixels: 800x600 CSS pixels at a ratio of 1.5 give a 1200x900
    // drawable, while the mapping's window size stays 800x600.
    const int width = static_cast<int>(std::lround(cssWidth * ratio));
    const int height = static_cast<int>(std::lround(cssHeight * ratio));
    _mapping.windowWidth = static_cast<int>(std::lround(cssWidth));
    _mapping.windowHeight = static_cast<int>(std::lround(cssHeight));
    Engine::Input& input = _host.Runtime().Service<Engine::Input>();
    // Resizing a canvas clears it and reallocates its buffer, so it is done only on a change. The
    // Input's own size is compared too, so it is set again if it differs.
    if (width == _mapping.drawableWidth && height == _mapping.drawableHeight &&
        input.ScreenWidth() == width && input.ScreenHeight() == height)
        return;
    emscripten_set_canvas_element_size(Canvas, width, height);
    _mapping.drawableWidth = width;
    _mapping.drawableHeight = height;
    input.SetScreenSize(width, height);
}

void WebPage::Draw()
{
    _renderer->Draw(_host.Runtime(), PixelWidth(), PixelHeight());
    _renderer->Present();
}

// Scales device pixels to CSS pixels and flips y, since the game counts up from the bottom. With
// an 800x600 window and a 1200x900 drawable, game point (600, 225) becomes (400, 450), measured
// from the canvas's top-left corner. It divides by the drawable size, so UpdateSize must have set
// one.
void WebPage::ToPagePoint(float gameX, float gameY, float& pageX, float& pageY) const
{
    const float sx = static_cast<float>(_mapping.windowWidth) / static_cast<float>(_mapping.drawableWidth);
    const float sy = static_cast<float>(_mapping.windowHeight) / static_cast<float>(_mapping.drawableHeight);
    pageX = gameX * sx;
    pageY = (static_cast<float>(_mapping.drawableHeight) - gameY) * sy;
}

void WebPage::ShowMessage(const std::string& text)
{
    ShowPageMessage(text.c_str());
}

// Takes a point in the page's view and makes it relative to the canvas before mapping: with the
// canvas 100 pixels from the left, x = 350 becomes 250.
Engine::Vector2 WebPage::ToGame(long x, long y) const
{
    return _mapping.ToGamePixels(static_cast<int>(std::lround(static_cast<double>(x) - _left)),
                                 static_cast<int>(std::lround(static_cast<double>(y) - _top)));
}

void WebPage::PointerDown(long x, long y)
{
    _releases.FingerDown(ToGame(x, y), _host.Runtime().Service<Engine::Input>());
    _fingerDown = true;
}

void WebPage::PointerMove(long x, long y)
{
    _releases.FingerMove(ToGame(x, y), _host.Runtime().Service<Engine::Input>());
}

void WebPage::PointerUp(long x, long y)
{
    // Ups are heard from the whole document, so one whose press began outside the canvas arrives
    // here without a down and is dropped.
    if (!_fingerDown) return;
    _fingerDown = false;
    _releases.FingerUp(ToGame(x, y), _host.Runtime().Service<Engine::Input>());
}

void WebPage::FrameStepped()
{
    _releases.FrameStepped(_host.Runtime().Service<Engine::Input>());
}

void WebPage::TouchStarted(long id, long x, long y)
{
    // One finger plays at a time: the first touch owns the pointer until it ends, and others are
    // ignored by their identifier, so a second finger can neither move nor release it.
    if (_touching) return;
    _touching = true;
    _touch = id;
    PointerDown(x, y);
}

void WebPage::TouchMoved(long id, long x, long y)
{
    if (_touching && id == _touch) PointerMove(x, y);
}

void WebPage::TouchEnded(long id, long x, long y)
{
    if (!_touching || id != _touch) return;
    _touching = false;
    PointerUp(x, y);
}

void WebPage::Key(const char* code, bool down, bool repeat)
{
    Engine::Key key = Engine::Key::None;
    // Held keys repeat their down event; the Input wants one down and one up.
    if (repeat || !TryMapBrowserKey(code, key)) return;
    Engine::Input& input = _host.Runtime().Service<Engine::Input>();
    if (down)
    {
        _releases.KeyDown(key, input);
    }
    else
        _releases.KeyUp(key, input);
}

void WebPage::Visibility(bool visible)
{
    // A hidden tab counts as lost focus for the application, a visible one as focus regained.
    _host.Runtime().App().SetFocus(visible);
}

void WebPage::Hide()
{
    // Once the host is quitting, a further hide event must not send a second quit notice.
    if (_host.IsQuitting()) return;
    // The framework saves on the quit notice, before the page goes.
    _host.Quit();
    Engine::Log::Info("The page is closing: the game's values are saved");
}
} // namespace Kestrune::App

// The page's `pagehide` listener (ListenForPageHide) calls in here.
extern "C" EMSCRIPTEN_KEEPALIVE void kestrune_web_page_hide()
{
    if (Kestrune::App::s_page) Kestrune::App::s_page->Hide();
}
