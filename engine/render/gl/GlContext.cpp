#include "engine/render/gl/GlContext.h"

#include "engine/log/Log.h"
#include "engine/render/gl/GlApi.h"

#include <fmt/format.h>

namespace Engine
{
namespace
{
#if defined(KESTRUNE_GL_CHECKS)
constexpr bool GlChecks = true;
#else
constexpr bool GlChecks = false;
#endif

const char* ErrorName(GLenum error)
{
    switch (error)
    {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    default:
        return "unknown GL error";
    }
}

#if !defined(__EMSCRIPTEN__)
void GLAPIENTRY OnDebugMessage(GLenum /*source*/, GLenum type, GLuint /*id*/, GLenum severity, GLsizei length,
                               const GLchar* message, const void* /*user*/)
{
    // Drivers report performance hints and notes too; only faults are worth a line.
    if (type != GL_DEBUG_TYPE_ERROR && severity != GL_DEBUG_SEVERITY_HIGH) return;
    const std::string_view text = length < 0 ? std::string_view(message) : std::string_view(message, length);
    Log::Error(fmt::format("GL: {}", text));
}

std::string GlString(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}
#endif
} // namespace

GlContext::~GlContext()
{
    Destroy();
}

// The browser build makes its context in GlContextWeb.cpp.
#if !defined(__EMSCRIPTEN__)
bool GlContext::Create(const Options& options)
{
    Destroy();
    // Video stays up from the first context until the process ends (a reference of its own, never
    // given back): stopping it unloads the display and GL libraries, whose one-time allocations would
    // then read as leaked (and unloaded code cannot be told apart in a leak report).
    static const bool videoKept = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!videoKept)
    {
        _failure = fmt::format("no GL: the video system did not start ({})", SDL_GetError());
        Log::Error(_failure);
        return false;
    }
    // The GL library likewise: SDL unloads it with the last GL window, and loading it once more here,
    // never to be unloaded, keeps it (and its one-time allocations) in place between contexts.
    static const bool libraryKept = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)libraryKept;
    std::string esWhy;
    std::string coreWhy;
    if (!options.forceCore && TryCreate(options, Api::Es30, esWhy)) return true;
    if (TryCreate(options, Api::Core33, coreWhy)) return true;
    _failure = options.forceCore ? fmt::format("no GL: no OpenGL 3.3 core context ({})", coreWhy)
                                 : fmt::format("no GL: no OpenGL ES 3.0 context ({}) and no OpenGL 3.3 core "
                                               "context ({})",
                                               esWhy, coreWhy);
    Log::Error(_failure);
    Destroy();
    return false;
}

bool GlContext::CreateOffscreen(int width, int height)
{
    Options options;
    options.width = width;
    options.height = height;
    options.visible = false;
    options.resizable = false;
    options.vsync = false;
    return Create(options);
}

bool GlContext::TryCreate(const Options& options, Api api, std::string& why)
{
    SDL_GL_ResetAttributes();
    if (api == Api::Es30)
    {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
    else
    {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    if constexpr (GlChecks) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // The frame renderer draws into its own multisampled target with depth and stencil; the window's
    // framebuffer only receives the resolved picture, but keeps depth and stencil for callers that draw
    // straight into it.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!_window)
    {
        why = SDL_GetError();
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context)
    {
        why = SDL_GetError();
        SDL_DestroyWindow(_window);
        _window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(_window, _context);
    // The context may be an older or newer one than asked; below 3.0 ES or 3.3 desktop the shaders fail.
    const int version = epoxy_gl_version();
    const bool es = !epoxy_is_desktop_gl();
    if ((api == Api::Es30 && (!es || version < 30)) || (api == Api::Core33 && (es || version < 33)))
    {
        why = fmt::format("got {} {}", es ? "OpenGL ES" : "OpenGL", GlString(GL_VERSION));
        SDL_GL_DeleteContext(_context);
        _context = nullptr;
        SDL_DestroyWindow(_window);
        _window = nullptr;
        return false;
    }
    _api = api;
    _renderer = GlString(GL_RENDERER);
    _version = GlString(GL_VERSION);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    _maxSamples = maxSamples;
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    InstallDebugOutput();
    _failure.clear();
    return true;
}

void GlContext::InstallDebugOutput()
{
    _debugOutput = false;
    if constexpr (!GlChecks) return;
    const bool desktopCore = epoxy_is_desktop_gl() && epoxy_gl_version() >= 43;
    if (!desktopCore && !epoxy_has_gl_extension("GL_KHR_debug")) return;
    glEnable(GL_DEBUG_OUTPUT);
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(OnDebugMessage, nullptr);
    _debugOutput = true;
    // Drops whatever the probing above may have left.
    while (glGetError() != GL_NO_ERROR)
    {
    }
}

void GlContext::Destroy()
{
    if (_context)
    {
        if (_debugOutput)
        {
            SDL_GL_MakeCurrent(_window, _context);
            glDebugMessageCallback(nullptr, nullptr);
        }
        SDL_GL_DeleteContext(_context);
        _context = nullptr;
    }
    if (_window)
    {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    _api = Api::None;
    _renderer.clear();
    _version.clear();
    _maxSamples = 0;
    _debugOutput = false;
}

#endif

bool GlContext::SoftwareRasteriser() const
{
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
        if (_renderer.find(name) != std::string::npos) return true;
    return false;
}

const char* GlContext::ShaderHeaderFor(bool desktopCore)
{
    if (desktopCore) return "#version 330 core\n";
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp "
           "sampler2DShadow;\n";
}

#if !defined(__EMSCRIPTEN__)
void GlContext::DrawableSize(int& width, int& height) const
{
    width = 0;
    height = 0;
    if (_window) SDL_GL_GetDrawableSize(_window, &width, &height);
}

void GlContext::MakeCurrent()
{
    if (_context) SDL_GL_MakeCurrent(_window, _context);
}

void GlContext::Swap()
{
    if (_window) SDL_GL_SwapWindow(_window);
}

#endif

bool GlContext::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const
{
    if (!_context || width <= 0 || height <= 0) return false;
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    rgba.resize(rowBytes * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (!CheckErrors("ReadPixels")) return false;
    // GL's rows run bottom first.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
    {
        std::swap_ranges(
            rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(top)),
            rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(top + 1)),
            rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(bottom)));
    }
    return true;
}

bool GlContext::CheckErrors(const char* where)
{
    if constexpr (!GlChecks) return true;
    bool clean = true;
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
    {
        Log::Error(fmt::format("GL error {} in {}", ErrorName(error), where));
        clean = false;
    }
    return clean;
}
} // namespace Engine
