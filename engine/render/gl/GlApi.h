#pragma once

// The GL functions: libepoxy's loader on the desktop, the browser build's GLES3 headers (WebGL2).
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#include <emscripten/html5_webgl.h>
#ifndef GLAPIENTRY
#define GLAPIENTRY
#endif
#else
#include <SDL_video.h>
#include <epoxy/gl.h>
#endif

namespace Engine
{
// True while some GL context is current on this thread (GL objects may then be made or deleted).
inline bool GlContextIsCurrent()
{
#if defined(__EMSCRIPTEN__)
    return emscripten_webgl_get_current_context() != 0;
#else
    return SDL_GL_GetCurrentContext() != nullptr;
#endif
}

// True for a desktop GL context, false for OpenGL ES and WebGL2 (shader headers differ).
inline bool GlIsDesktop()
{
#if defined(__EMSCRIPTEN__)
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}
} // namespace Engine
