#pragma once

#if !defined(__EMSCRIPTEN__)
#include <SDL.h>
#endif
#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
// One SDL window (in the browser build: a page's canvas with a WebGL2 context, GlContextWeb.cpp) with an
// OpenGL ES 3.0 context (a desktop GL 3.3 core context where ES is not offered), its functions loaded through
// libepoxy. Shaders are written once in GLSL ES 3.00; `ShaderHeader` gives the `#version` line (and
// precision) that suits the context made. The context is current on the creating thread after a successful
// Create. Failures leave `Ok` false and `FailureReason` one line.
class GlContext
{
public:
    enum class Api
    {
        None,
        Es30,
        Core33
    };

    struct Options
    {
        std::string title = "Kestrune";
        // Drawable size in pixels.
        int width = 540;
        int height = 960;
        // False makes a hidden window: tests and benchmarks draw into it offscreen.
        bool visible = true;
        bool resizable = true;
        // Swap interval: true waits for the display's refresh.
        bool vsync = true;
        // Forces the desktop fallback (tests of the fallback path).
        bool forceCore = false;
        // The browser build's canvas, a CSS selector; the page sizes it (width and height are ignored).
        std::string canvas = "#canvas";
    };

    GlContext() = default;
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Makes the window and the context; false with `FailureReason` set (also logged as an error line).
    // Calling it again on a live context first destroys the old one.
    bool Create(const Options& options);
    // A hidden window of the given size for tests under a virtual display; false when no context can be
    // made (no display, no GL driver).
    bool CreateOffscreen(int width, int height);
    void Destroy();

    bool Ok() const { return _context != decltype(_context){}; }
    const std::string& FailureReason() const { return _failure; }
    Api ContextApi() const { return _api; }
    // "#version 300 es\nprecision highp float;\n..." or "#version 330 core\n".
    const char* ShaderHeader() const { return ShaderHeaderFor(_api == Api::Core33); }
    // The same for a desktop core context or an ES one (for code that has the current context only).
    static const char* ShaderHeaderFor(bool desktopCore);
    // GL_RENDERER and GL_VERSION of the made context (empty before).
    const std::string& Renderer() const { return _renderer; }
    const std::string& Version() const { return _version; }
    // True for CPU rasterisers (Mesa's llvmpipe, softpipe and swrast; SwiftShader, which browsers
    // fall back to), by GL_RENDERER.
    bool SoftwareRasteriser() const;
    // The most samples a multisampled render target may have here (GL_MAX_SAMPLES; 0 before Create).
    int MaxSamples() const { return _maxSamples; }
    // True when errors are reported through the debug-output callback.
    bool DebugOutput() const { return _debugOutput; }

#if !defined(__EMSCRIPTEN__)
    SDL_Window* Window() const
    {
        return _window;
    }
#endif
    // The drawable's size in pixels (differs from the window's on high-density screens).
    void DrawableSize(int& width, int& height) const;
    void MakeCurrent();
    void Swap();

    // Reads the w x h pixels of the bound read framebuffer, starting at its lower left, into `rgba`
    // (4 bytes a pixel, rows top first as an image file expects). False when there is no context or the
    // size is not positive.
    bool ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const;

    // Logs every pending GL error with `where` (dev and sanitized builds; a no-op in release) and
    // returns false when there was one.
    static bool CheckErrors(const char* where);

private:
    bool TryCreate(const Options& options, Api api, std::string& why);
    void InstallDebugOutput();

#if defined(__EMSCRIPTEN__)
    // The WebGL2 context of `_canvas` (0: none).
    std::intptr_t _context = 0;
    std::string _canvas;
#else
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
#endif
    Api _api = Api::None;
    std::string _failure;
    std::string _renderer;
    std::string _version;
    int _maxSamples = 0;
    bool _debugOutput = false;
};
} // namespace Engine
