// The browser build's GlContext: a WebGL2 context on a page's canvas through emscripten's html5 API.
// The desktop's is in GlContext.cpp, which also holds the parts both share.
#if defined(__EMSCRIPTEN__)

#include "engine/log/Log.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlContext.h"

#include <cstdlib>
#include <emscripten/emscripten.h>
#include <fmt/format.h>

namespace Engine
{
namespace
{
// The GPU's own name: WebGL's GL_RENDERER is only "WebKit WebGL", the debug-info extension tells more.
EM_JS(char*, UnmaskedRendererName, (), {
    var info = GLctx.getExtension("WEBGL_debug_renderer_info");
    var name = info ? GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL) : GLctx.getParameter(GLctx.RENDERER);
    return stringToNewUTF8(name || "");
});

std::string GlString(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}
} // namespace

bool GlContext::Create(const Options& options)
{
    Destroy();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The frame renderer draws into its own target and blits it here: the canvas itself needs neither
    // multisampling (a blit into a multisampled buffer is refused) nor alpha (the page would show through).
    attributes.alpha = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    attributes.failIfMajorPerformanceCaveat = EM_FALSE;
    attributes.enableExtensionsByDefault = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(options.canvas.c_str(), &attributes);
    if (context <= 0)
    {
        _failure = fmt::format("no GL: the browser gives no WebGL2 context on {} (error {})", options.canvas,
                               static_cast<int>(context));
        Log::Error(_failure);
        return false;
    }
    _context = context;
    _canvas = options.canvas;
    emscripten_webgl_make_context_current(context);
    _api = Api::Es30;
    char* unmasked = UnmaskedRendererName();
    _renderer = unmasked ? unmasked : GlString(GL_RENDERER);
    std::free(unmasked);
    _version = GlString(GL_VERSION);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    _maxSamples = maxSamples;
    // WebGL has no debug-output callback; GL errors are read with CheckErrors.
    _debugOutput = false;
    _failure.clear();
    return true;
}

bool GlContext::CreateOffscreen(int /*width*/, int /*height*/)
{
    return Create(Options{});
}

void GlContext::Destroy()
{
    if (_context) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(_context));
    _context = 0;
    _canvas.clear();
    _api = Api::None;
    _renderer.clear();
    _version.clear();
    _maxSamples = 0;
    _debugOutput = false;
}

void GlContext::DrawableSize(int& width, int& height) const
{
    width = 0;
    height = 0;
    if (_context) emscripten_get_canvas_element_size(_canvas.c_str(), &width, &height);
}

void GlContext::MakeCurrent()
{
    if (_context)
        emscripten_webgl_make_context_current(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(_context));
}

void GlContext::Swap()
{
    // The browser shows the canvas when the frame callback returns.
}
} // namespace Engine

#endif
