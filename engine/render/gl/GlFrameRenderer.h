#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/PaintList.h"
#include "engine/render/SceneDrawList.h"
#include "engine/render/WorldOverlays.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlParticlePass.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/MeshBatcher.h"
#include "engine/render/gl/ShadowMap.h"
#include "engine/ui/UiDrawList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class GlContext;
class GlInterfacePainter;
class Runtime;

// Draws one frame of a runtime with OpenGL (ES 3.0 or desktop 3.3 core) into its own target, in
// passes: the sun's shadow map, opaque meshes, translucent meshes (far first), particles, then the
// world overlays and the screen interface through the interface painter. Meshes are instanced: one
// draw call per mesh, texture and shadow flag. Lighting is done in linear space (hemisphere ambient and
// one sun with soft shadows) and written as sRGB; multisampled (4x) where the context offers it.
// The game's pixel space is fitted into the output keeping its aspect, letterboxed, as the SDL path
// does. The context must be current and outlive this object; a steady frame allocates nothing.
class GlFrameRenderer
{
public:
    struct Lighting
    {
        // Towards the sun, world space (made unit).
        Vector3 toSun{0.35f, 0.85f, -0.40f};
        // Linear colours.
        // A white surface facing the sun comes out just short of white.
        Vector3 sunColor{0.80f, 0.77f, 0.70f};
        Vector3 skyColor{0.30f, 0.33f, 0.38f};
        Vector3 groundColor{0.16f, 0.14f, 0.12f};
    };
    struct Stats
    {
        std::size_t drawCalls = 0;
        std::size_t instances = 0;
        std::size_t triangles = 0;
        std::size_t particles = 0;
        std::size_t interfaceDrawCalls = 0;
    };

    explicit GlFrameRenderer(GlContext& context);
    ~GlFrameRenderer();
    GlFrameRenderer(const GlFrameRenderer&) = delete;
    GlFrameRenderer& operator=(const GlFrameRenderer&) = delete;

    // Builds the programs and targets and opens the interface painter's font. False (error lines)
    // when the context is not there or a program fails; Draw then draws nothing.
    bool Init(const std::string& fontPath);
    bool Ok() const { return _ok; }

    // sRGB, behind the scene inside the game area.
    Color backgroundColor{0.74f, 0.80f, 0.82f, 1.0f};
    Color letterboxColor = Color::Black();
    Lighting lighting;
    bool shadows = true;
    // Samples a pixel asks of the target (up to what the context offers); 0 or 1: none. Below 0
    // (the default): 4 on a GPU, none on a software rasteriser, where 4 samples cost 4 times the
    // shading and more than double the frame.
    int samples = -1;

    // Draws into the renderer's target and resolves it; the picture is then ready for ReadPixels and
    // Present. Nothing but the background when `runtime` is not the current one (a warning, once).
    void Draw(Runtime& runtime, int pixelWidth, int pixelHeight);
    // The interface painter (tests, set-up of its image folder).
    GlInterfacePainter& Painter() { return *_painter; }
    // The last frame's pixels, rows top first (RGBA); false before a Draw.
    bool ReadPixels(std::vector<std::uint8_t>& rgba) const;
    // Copies the last frame to the window and swaps.
    void Present();

    const Stats& LastStats() const { return _stats; }
    // The last frame's size, pixels.
    int Width() const { return _target.Width(); }
    int Height() const { return _target.Height(); }
    int Samples() const { return _target.Samples(); }
    // What the last frame drew (tests): the batches, the shadowed area.
    const MeshBatcher& Batches() const { return _batcher; }
    const ShadowMap& Shadows() const { return _shadowMap; }
    // Draws every instance with its own draw call instead of one per batch (tests compare the two).
    bool singleDraws = false;
    // Draws both sides of every caster into the shadow map, closed meshes too (tests compare the two).
    bool twoSidedShadows = false;

private:
    void DrawMeshes(bool translucent);
    void DrawShadowPass();

    GlContext& _context;
    bool _ok = false;
    bool _warnedRuntime = false;
    GlProgram _depth;
    GlMeshCache _meshes;
    GlTextureCache _textures;
    GlRenderTarget _target;
    ShadowMap _shadowMap;
    bool _shadowReady = false;
    bool _shadowThisFrame = false;
    GlParticlePass _particles;
    SceneDrawList _scene;
    MeshBatcher _batcher;
    WorldOverlays _overlays;
    UiDrawList _ui;
    PaintList _paint;
    std::unique_ptr<GlInterfacePainter> _painter;
    std::string _assetRoot;
    Stats _stats;
    struct LitUniforms
    {
        int viewProjection = -1;
        int lightViewProjection = -1;
        int sunDirection = -1;
        int sunColor = -1;
        int skyColor = -1;
        int groundColor = -1;
        int cameraPosition = -1;
        int shadowTexel = -1;
        int shadowMap = -1;
        int texture = -1;
    };
    struct LitVariant
    {
        GlProgram program;
        LitUniforms u;
    };
    static constexpr int ShadowsBit = 1;
    static constexpr int TexturedBit = 2;
    // The lit program for this frame's shadow mode, with or without a texture.
    const LitVariant& Lit(bool textured) const;
    std::array<LitVariant, 4> _lit;
    int _depthLightViewProjection = -1;
};
} // namespace Engine
