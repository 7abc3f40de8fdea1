/*
 * Turns a runtime's scene and interface into a picture in an offscreen target, which ReadPixels
 * copies out and Present puts in the window. Init comes first: until it succeeds `_ok` stays false
 * and these three return early. In Draw the main camera gives the view, the scene list is grouped
 * into batches, and their instances are uploaded once for the shadow, opaque and translucent
 * passes to share. `_shadowThisFrame` is settled before any lit drawing, because it picks the
 * shader variants that receive the uniforms and draw the meshes. Overlays and interface gather in
 * `_paint` and are painted last.
 */
#include "engine/render/gl/GlFrameRenderer.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/ScreenFit.h"
#include "engine/render/ViewProjector.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlShaderSources.h"
#include "engine/render/gl/ui/GlInterfacePainter.h"
#include "engine/render/mesh/MeshLibrary.h"
#include "engine/render/mesh/PaletteColors.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
constexpr GLint ShadowUnit = 1;
constexpr GLint TextureUnit = 0;

// Clamps each channel to 0..1 and fixes alpha at 1, so a background colour's own alpha never
// reaches the target.
void ClearColor(const Color& c)
{
    glClearColor(Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), 1.0f);
}
} // namespace

GlFrameRenderer::GlFrameRenderer(GlContext& context) : _context(context) {}

// Defined here, where the painter's full type is included: the header only forward-declares it,
// and the unique_ptr needs the whole type to delete it.
GlFrameRenderer::~GlFrameRenderer() = default;

bool GlFrameRenderer::Init(const std::string& fontPath)
{
    // Cleared first, so an Init that fails part way leaves drawing off even after an earlier
    // success.
    _ok = false;
    if (!_context.Ok())
    {
        Log::Error("GlFrameRenderer: no GL context to draw with");
        return false;
    }
    _context.MakeCurrent();
    if (!_depth.Build(_context.ShaderHeader(), "depth", GlShaderSources::DepthVertex,
                      GlShaderSources::DepthFragment) ||
        !_particles.Init(_context))
        return false;
    // The two bits of `v` choose the variant: 0 plain, 1 shadows, 2 textured, 3 both. Lit computes
    // the same index.
    for (int v = 0; v < 4; ++v)
    {
        LitVariant& lit = _lit[static_cast<std::size_t>(v)];
        // The defines follow the context's header because GLSL wants `#version` ahead of them.
        const std::string header = std::string(_context.ShaderHeader()) +
                                   ((v & ShadowsBit) ? "#define SHADOWS\n" : "") +
                                   ((v & TexturedBit) ? "#define TEXTURED\n" : "");
        if (!lit.program.Build(header.c_str(), "lit", GlShaderSources::LitVertex,
                               GlShaderSources::LitFragment))
            return false;
        const GlProgram& p = lit.program;
        // Filled by position, so this order must match the members of LitUniforms.
        lit.u = {p.Uniform("uViewProjection"), p.Uniform("uLightViewProjection"),
                 p.Uniform("uSunDirection"),   p.Uniform("uSunColor"),
                 p.Uniform("uSkyColor"),       p.Uniform("uGroundColor"),
                 p.Uniform("uCameraPosition"), p.Uniform("uShadowTexel"),
                 p.Uniform("uShadowMap"),      p.Uniform("uTexture")};
    }
    _depthLightViewProjection = _depth.Uniform("uLightViewProjection");
    // A shadow map that can't be made is not a failure: Draw then keeps to the variants without
    // shadows.
    _shadowReady = _shadowMap.Init();
    _painter = std::make_unique<GlInterfacePainter>();
    // Without its font the painter still draws everything but text (it says why).
    if (!_painter->Init(fontPath)) Log::Warning("GlFrameRenderer: the interface draws without text");
    _ok = GlContext::CheckErrors("GlFrameRenderer::Init");
    return _ok;
}

void GlFrameRenderer::Draw(Runtime& runtime, int pixelWidth, int pixelHeight)
{
    // Reset before any early return, so a frame that draws nothing doesn't report the previous
    // one's figures.
    _stats = {};
    if (!_ok) return;
    _context.MakeCurrent();
    // A request is capped by the context: 8 samples where it offers 4 gives 4.
    const int wanted = samples >= 0 ? samples : (_context.SoftwareRasteriser() ? 0 : 4);
    if (!_target.Ensure(pixelWidth, pixelHeight, std::min(wanted, _context.MaxSamples()))) return;
    const Input* input = runtime.TryService<Input>();
    const Vector2 game = input ? input->ScreenSize()
                               : Vector2{static_cast<float>(Input::DefaultScreenWidth),
                                         static_cast<float>(Input::DefaultScreenHeight)};
    const ScreenFit fit = ScreenFit::Make(game, _target.Width(), _target.Height());
    const UiRect area = fit.Area();
    // GL counts rows from the bottom.
    const GLint ax = static_cast<GLint>(std::lround(area.x));
    const GLint aw = static_cast<GLint>(std::lround(area.x + area.width)) - ax;
    const GLint top = static_cast<GLint>(std::lround(area.y));
    const GLint ah = static_cast<GLint>(std::lround(area.y + area.height)) - top;
    // In a target 960 high, an area with top 100 and height 700 starts at row 160 from the bottom.
    const GLint ay = _target.Height() - top - ah;

    _target.BindForDrawing();
    // glClear obeys the scissor and the depth mask, so leftovers of either would leave part of the
    // target or its depth uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // Without letterbox bars (the window's usual case) one clear fills the target with the background.
    const bool letterboxed = ax > 0 || ay > 0 || aw < _target.Width() || ah < _target.Height();
    ClearColor(letterboxed ? letterboxColor : backgroundColor);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(ax, ay, aw, ah);
    if (letterboxed)
    {
        ClearColor(backgroundColor);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    if (!Runtime::HasCurrent() || &Runtime::Current() != &runtime)
    {
        if (!_warnedRuntime)
            Log::Warning("GlFrameRenderer: the runtime to draw is not the current one; drawn empty");
        _warnedRuntime = true;
        glDisable(GL_SCISSOR_TEST);
        // Resolved here too, so the cleared picture is what Present shows.
        _target.Resolve();
        return;
    }

    // Emptied even when there is no camera, or the last frame's overlays would be painted again.
    _paint.Clear();
    const CameraRegistry* cameras = runtime.TryService<CameraRegistry>();
    const Camera* camera = cameras ? cameras->Main() : nullptr;
    if (camera)
    {
        CameraProjection projection = camera->Projection();
        // The fitted game size replaces the camera's own, so the projector and the aspect below
        // agree with the area drawn into.
        projection.screenSize = fit.gameSize;
        const ViewProjector view(projection);
        const float aspect = fit.gameSize.x / fit.gameSize.y;
        const Mat4 viewMatrix = Mat4::View(view.Position(), view.Right(), view.Up(), view.Forward());
        // Keeps the depth range from collapsing: near 0 and far 0 become 0.001 and 0.011.
        const float nearPlane = std::max(projection.nearClipPlane, 1e-3f);
        const float farPlane = std::max(projection.farClipPlane, nearPlane + 1e-2f);
        // The orthographic size is half the view's height: 5 at aspect 0.5625 spans 5 up and down
        // and 2.8125 to each side. Perspective takes the tangent of half the angle, about 0.577
        // for 60 degrees; the clamp stays below 180, where it would run to infinity.
        const Mat4 proj =
            projection.orthographic
                ? Mat4::Orthographic(-projection.orthographicSize * aspect,
                                     projection.orthographicSize * aspect, -projection.orthographicSize,
                                     projection.orthographicSize, nearPlane, farPlane)
                : Mat4::Perspective(
                      std::tan(Mathf::Clamp(projection.fieldOfView, 1e-3f, 179.0f) * 0.5f * Mathf::Deg2Rad),
                      aspect, nearPlane, farPlane);
        const Mat4 viewProjection = proj * viewMatrix;

        // The order matters: the batcher reads the scene list, and its batches address the
        // uploaded instances by first and count.
        _scene.Build(runtime);
        _batcher.Build(_scene, runtime.TryService<PaletteColors>(), view);
        _meshes.ResetCounters();
        _meshes.UploadInstances(_batcher.Instances());
        if (const AssetDatabase* assets = runtime.TryService<AssetDatabase>())
            _textures.SetRoot(assets->Root());
        const Vector3 toSun = lighting.toSun.Normalized();

        _shadowThisFrame = shadows && _shadowReady && _shadowMap.Fit(view, _batcher.Bounds(), toSun);
        if (_shadowThisFrame)
        {
            DrawShadowPass();
            // The shadow pass draws into its own map, so the target and the game area's scissor
            // are set again.
            _target.BindForDrawing();
            glEnable(GL_SCISSOR_TEST);
            glScissor(ax, ay, aw, ah);
        }
        glViewport(ax, ay, aw, ah);

        // The two programs of this frame's shadow mode (without and with a texture) get the frame's
        // values.
        for (int textured = 0; textured < 2; ++textured)
        {
            const LitVariant& lit = Lit(textured != 0);
            const LitUniforms& u = lit.u;
            // Uniforms belong to the program in use. Setting both variants now lets DrawMeshes
            // switch between them without uploading anything.
            lit.program.Use();
            glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, viewProjection.m.data());
            glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE, _shadowMap.LightViewProjection().m.data());
            glUniform3f(u.sunDirection, toSun.x, toSun.y, toSun.z);
            glUniform3f(u.sunColor, lighting.sunColor.x, lighting.sunColor.y, lighting.sunColor.z);
            glUniform3f(u.skyColor, lighting.skyColor.x, lighting.skyColor.y, lighting.skyColor.z);
            glUniform3f(u.groundColor, lighting.groundColor.x, lighting.groundColor.y,
                        lighting.groundColor.z);
            glUniform3f(u.cameraPosition, view.Position().x, view.Position().y, view.Position().z);
            glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(ShadowMap::Size));
            glUniform1i(u.shadowMap, ShadowUnit);
            glUniform1i(u.texture, TextureUnit);
        }
        glActiveTexture(GL_TEXTURE0 + ShadowUnit);
        glBindTexture(GL_TEXTURE_2D, _shadowMap.Texture());
        // Left active on purpose: DrawMeshes binds textures without choosing a unit and would
        // otherwise replace the shadow map.
        glActiveTexture(GL_TEXTURE0 + TextureUnit);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // The meshes' triangles run the other way round on the screen: the world's axes are
        // left-handed (x right, y up, z into the picture).
        glFrontFace(GL_CW);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        DrawMeshes(false);
        glEnable(GL_BLEND);
        // Alpha has its own factors so the target stays opaque: 0.25 over 1 gives 0.25 + 0.75 = 1,
        // where the colour factors would give 0.8125.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Translucent surfaces and particles are still tested against opaque depth but write none,
        // so they can't cut out what is blended after them.
        glDepthMask(GL_FALSE);
        DrawMeshes(true);
        glDepthMask(GL_TRUE);
        _particles.Draw(_scene, viewProjection, view.Right(), view.Up());
        // A software rasteriser starts on the scene's pixels at a flush: they are shaded on its own
        // threads while this one lays out the overlays and the interface.
        glFlush();
        // The mesh counters were reset before the shadow pass, so they span that pass as well as
        // the lit ones.
        _stats.drawCalls = _meshes.DrawCalls() + (_particles.ParticlesDrawn() ? 1 : 0);
        _stats.instances = _batcher.Instances().size();
        _stats.triangles = _meshes.Triangles();
        _stats.particles = _particles.ParticlesDrawn();

        _overlays.Build(_scene, view, _paint);
    }
    // Outside the camera block, so the interface appears even with no camera.
    if (const EventSystem* events = runtime.TryService<EventSystem>())
    {
        _ui.Build(*events);
        _paint.AddInterface(_ui);
    }
    // The painter sets its own state (output viewport, no depth, premultiplied blending, scissors). No
    // mesh's vertex array may stay bound: buffer bindings the painter makes would land in it.
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    _painter->Paint(_paint, fit, _target.Width(), _target.Height());
    _stats.interfaceDrawCalls = static_cast<std::size_t>(_painter->DrawCalls());
    glBindVertexArray(0);
    _target.Resolve();
    GlContext::CheckErrors("GlFrameRenderer::Draw");
}

// Renders the casters' depth as the sun sees them. It needs the light matrix from a successful Fit
// and the frame's uploaded instances.
void GlFrameRenderer::DrawShadowPass()
{
    _shadowMap.BeginPass();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Open meshes (planes, cones, compound shapes) cast from both sides. A closed one's nearest surface
    // to the sun faces it, so its far side, which would only lose the depth test, is culled: half the
    // fill. The offset keeps lit faces from shadowing themselves.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes depth away from the sun by twice the surface's slope plus four of the smallest depth
    // steps, so steep faces get more.
    glPolygonOffset(2.0f, 4.0f);
    _depth.Use();
    glUniformMatrix4fv(_depthLightViewProjection, 1, GL_FALSE, _shadowMap.LightViewProjection().m.data());
    MeshLibrary& library = MeshLibrary::Instance();
    for (const MeshBatcher::Batch& b : _batcher.Batches())
        // Shadows are soft: a coarser cut of a round mesh (the batch's shadow cut) throws much the same
        // one for far fewer triangles.
        if (b.castShadows && !b.translucent)
        {
            // Closedness is asked of the full mesh while its shadow cut is drawn, so a cut must be
            // as closed as the mesh it stands for.
            if (!twoSidedShadows && library.Closed(b.meshId))
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
            _meshes.Draw(library, b.shadowMeshId, b.first, b.count);
        }
    glDisable(GL_CULL_FACE);
    // Left on, the offset would also shift the depth of the lit meshes.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

const GlFrameRenderer::LitVariant& GlFrameRenderer::Lit(bool textured) const
{
    // With shadows and a texture this is 1 | 2 = 3, the variant Init built with both defines.
    return _lit[static_cast<std::size_t>((_shadowThisFrame ? ShadowsBit : 0) | (textured ? TexturedBit : 0))];
}

// Draws the batches of one kind in the batcher's order, changing texture or program only when the
// next batch needs it. Blending and depth state are the caller's.
void GlFrameRenderer::DrawMeshes(bool translucent)
{
    MeshLibrary& library = MeshLibrary::Instance();
    // Compared by pointer, not by text: equal paths held in two strings merely cost another bind.
    // Null matches untextured batches, which suits the plain program chosen below.
    const std::string* boundTexture = nullptr;
    bool textured = false;
    Lit(false).program.Use();
    for (const MeshBatcher::Batch& b : _batcher.Batches())
    {
        if (b.translucent != translucent) continue;
        if (b.texture != boundTexture)
        {
            boundTexture = b.texture;
            // An id of 0, from a batch without a texture or from the cache, selects the untextured
            // program.
            const GLuint id = b.texture ? _textures.Get(*b.texture) : 0;
            glBindTexture(GL_TEXTURE_2D, id);
            if ((id != 0) != textured)
            {
                textured = id != 0;
                Lit(textured).program.Use();
            }
        }
        // A batch with first 10 and count 3 becomes three draws, of instances 10, 11 and 12.
        if (singleDraws)
            for (std::size_t i = 0; i < b.count; ++i)
                _meshes.Draw(library, b.meshId, b.first + i, 1);
        else
            _meshes.Draw(library, b.meshId, b.first, b.count);
    }
}

bool GlFrameRenderer::ReadPixels(std::vector<std::uint8_t>& rgba) const
{
    if (!_ok || _target.Width() == 0) return false;
    _context.MakeCurrent();
    // The context reads whichever framebuffer is bound for reading, so this relies on Resolve
    // leaving the finished picture bound there.
    _target.Resolve();
    return _context.ReadPixels(_target.Width(), _target.Height(), rgba);
}

void GlFrameRenderer::Present()
{
    // Without a drawn frame it returns before the swap, leaving the window as it was.
    if (!_ok || _target.Width() == 0) return;
    int w = 0, h = 0;
    _context.DrawableSize(w, h);
    _target.BlitToWindow();
    _context.Swap();
}
} // namespace Engine
