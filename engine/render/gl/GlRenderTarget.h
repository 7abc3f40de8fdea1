#pragma once

#include <cstdint>

namespace Engine
{
// Where a frame is drawn: a multisampled colour, depth and stencil target (when the context offers
// multisampling) resolved into a plain colour target, which screenshots read and the window shows.
// Made again when the size changes. Needs the context current for its whole life.
class GlRenderTarget
{
public:
    GlRenderTarget() = default;
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    // Makes (or keeps) the targets for `width` x `height` pixels with up to `samples` samples (0 or 1:
    // none). False, with an error line, when the driver refuses the targets.
    bool Ensure(int width, int height, int samples);
    // Binds the target to draw into.
    void BindForDrawing() const;
    // Resolves the samples into the plain target and leaves that bound for reading.
    void Resolve() const;
    // Copies the resolved picture to the window's framebuffer.
    void BlitToWindow() const;
    int Samples() const { return _samples; }
    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    void Release();

    std::uint32_t _msFramebuffer = 0;
    std::uint32_t _msColor = 0;
    std::uint32_t _msDepth = 0;
    std::uint32_t _framebuffer = 0;
    std::uint32_t _color = 0;
    std::uint32_t _depth = 0;
    int _width = 0;
    int _height = 0;
    int _samples = 0;
    int _requestedSamples = -1;
};
} // namespace Engine
