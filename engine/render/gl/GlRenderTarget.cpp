/*
 * Owns the framebuffers a frame passes through on its way to the window. After Ensure succeeds,
 * BindForDrawing selects the multisampled framebuffer if there is one, Resolve copies its colour
 * into the plain one, and BlitToWindow copies that to the window. Without multisampling, drawing
 * goes straight to the plain framebuffer and Resolve just binds it.
 */
#include "engine/render/gl/GlRenderTarget.h"

#include "engine/log/Log.h"
#include "engine/render/gl/GlApi.h"

#include <algorithm>
#include <fmt/format.h>

namespace Engine
{
GlRenderTarget::~GlRenderTarget()
{
    Release();
}

void GlRenderTarget::Release()
{
    // GL ignores names of 0, so this also works on empty or partly made targets.
    const GLuint framebuffers[2] = {_msFramebuffer, _framebuffer};
    const GLuint renderbuffers[4] = {_msColor, _msDepth, _color, _depth};
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(4, renderbuffers);
    _msFramebuffer = _msColor = _msDepth = _framebuffer = _color = _depth = 0;
    _width = _height = _samples = 0;
}

bool GlRenderTarget::Ensure(int width, int height, int samples)
{
    // A zero or negative size becomes 1, since an attachment without pixels makes a framebuffer
    // incomplete.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Compares the requested samples, not _samples: after a fallback from 4 to 0, comparing the
    // latter would rebuild the targets on every call.
    if (width == _width && height == _height && samples == _requestedSamples && _framebuffer) return true;
    Release();
    _requestedSamples = samples;
    // The names are filled in by reference, so a failed framebuffer's objects can still be
    // deleted. Both framebuffers share size and formats, as a multisample resolve on ES 3.0
    // requires.
    const auto make = [](GLuint& framebuffer, GLuint& color, GLuint& depth, int w, int h, int n)
    {
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    if (!make(_framebuffer, _color, _depth, width, height, 0))
    {
        Log::Error(fmt::format("GL: no {}x{} colour target", width, height));
        Release();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    if (samples > 1 && !make(_msFramebuffer, _msColor, _msDepth, width, height, samples))
    {
        // Drawing without multisampling still works; only the edges are harder.
        Log::Warning(fmt::format("GL: no {}-sample target; drawing without multisampling", samples));
        const GLuint fb = _msFramebuffer;
        const GLuint rbs[2] = {_msColor, _msDepth};
        glDeleteFramebuffers(1, &fb);
        glDeleteRenderbuffers(2, rbs);
        _msFramebuffer = _msColor = _msDepth = 0;
    }
    // A rebuild ends with the window's framebuffer bound, while the early return leaves the
    // binding alone, so BindForDrawing must follow either way.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _width = width;
    _height = height;
    _samples = _msFramebuffer ? samples : 0;
    return true;
}

void GlRenderTarget::BindForDrawing() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, _msFramebuffer ? _msFramebuffer : _framebuffer);
    glViewport(0, 0, _width, _height);
}

void GlRenderTarget::Resolve() const
{
    if (_msFramebuffer)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _msFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffer);
        // Only colour is resolved; depth and stencil stay in the multisampled target.
        glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
}

void GlRenderTarget::BlitToWindow() const
{
    // With multisampling, Resolve must run first or the plain target lacks the new picture.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
}
} // namespace Engine
