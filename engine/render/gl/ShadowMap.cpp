/*
 * Owns the sun's depth texture and works out the matrix for drawing into it and looking it up.
 * Init needs a current GL context and comes before BeginPass. For a frame, Fit sets the area and
 * matrix, BeginPass binds and clears the target, and the caller then draws the casters. When Fit
 * returns false, the matrix and area of the previous call remain.
 */
#include "engine/render/gl/ShadowMap.h"

#include "engine/log/Log.h"
#include "engine/render/ViewProjector.h"
#include "engine/render/gl/GlApi.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine
{
ShadowMap::~ShadowMap()
{
    // Handles are 0 until Init has run, so an unused map makes no GL call here.
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_texture) glDeleteTextures(1, &_texture);
}

bool ShadowMap::Init()
{
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, Size, Size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // ES 3 allows linear filtering of a depth texture only together with the compare mode set
    // below.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
    // A depth-only target: ES needs the colour outputs switched off explicitly.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    // This asks about the bound framebuffer, so it must come before the default one is bound
    // again.
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) Log::Error("GL: no depth target for shadows; drawing without them");
    return ok;
}

bool ShadowMap::Fit(const ViewProjector& view, const Aabb& drawn, const Vector3& toSun)
{
    // Written as a negation so that NaN bounds count as empty too.
    if (!(drawn.min.x <= drawn.max.x)) return false;
    // Where the view's corners meet the ground, each ray stopped at MaxReach.
    const float inf = std::numeric_limits<float>::infinity();
    Aabb seen{{inf, inf, inf}, {-inf, -inf, -inf}};
    const Vector2 screen = view.ScreenSize();
    const Vector3 eye = view.Position();
    for (const Vector2 corner : {Vector2{0, 0}, Vector2{screen.x, 0}, Vector2{0, screen.y},
                                 Vector2{screen.x, screen.y}, Vector2{screen.x * 0.5f, screen.y * 0.5f}})
    {
        // Back from the screen to a view direction: depth 1 in view space.
        const float px = view.PixelsPerUnit(1.0f);
        // Pixels over pixels per unit at depth 1: on an 800 wide screen with 400 pixels per unit,
        // the right edge is (800 - 400) / 400 = 1 unit to the side.
        const Vector2 fromCentre = (corner - screen * 0.5f) * (px > 0.0f ? 1.0f / px : 0.0f);
        Vector3 origin = eye;
        Vector3 direction = view.Forward();
        if (view.Orthographic())
            origin = eye + view.Right() * fromCentre.x + view.Up() * fromCentre.y;
        else
            direction =
                (view.Forward() + view.Right() * fromCentre.x + view.Up() * fromCentre.y).Normalized();
        float t = MaxReach;
        // Only rays that point down can meet the ground. From height 10 with direction.y = -0.5, t
        // is 20; level or rising rays keep MaxReach.
        if (direction.y < -1e-4f) t = std::min(t, -origin.y / direction.y);
        const Vector3 hit = origin + direction * std::max(t, 0.0f);
        seen = Aabb::Union(seen, {{hit.x, 0.0f, hit.z}, {hit.x, 0.0f, hit.z}});
    }
    // The ground the camera sees, cut to what is drawn; a scene drawn wholly outside it keeps its own
    // bounds.
    Aabb area{{std::max(seen.min.x, drawn.min.x), drawn.min.y, std::max(seen.min.z, drawn.min.z)},
              {std::min(seen.max.x, drawn.max.x), drawn.max.y, std::min(seen.max.z, drawn.max.z)}};
    if (area.min.x > area.max.x || area.min.z > area.max.z) area = drawn;
    _area = area;

    const Vector3 forward = (toSun * -1.0f).Normalized();
    // With the sun almost overhead, Up is nearly parallel to the light and would give no usable
    // cross product.
    const Vector3 helper = std::fabs(forward.y) < 0.99f ? Vector3::Up() : Vector3::Forward();
    const Vector3 right = Vector3::Cross(helper, forward).Normalized();
    const Vector3 up = Vector3::Cross(forward, right);
    // The view sits at the world origin; the box limits passed to Orthographic do the centring.
    const Mat4 lightView = Mat4::View({}, right, up, forward);
    Aabb box{{inf, inf, inf}, {-inf, -inf, -inf}};
    for (int i = 0; i < 8; ++i)
    {
        // The three bits of i choose min or max per axis: i = 5 is max x, min y, max z.
        const Vector3 corner{(i & 1) ? area.max.x : area.min.x, (i & 2) ? area.max.y : area.min.y,
                             (i & 4) ? area.max.z : area.min.z};
        const Vector3 p = lightView.TransformPoint(corner);
        box = Aabb::Union(box, {p, p});
    }
    // Casters outside the area (tall ones towards the sun) still throw their shadows into it.
    constexpr float Margin = 1.0f;
    // Depth grows away from the sun, so lowering the near side by 50 units takes in casters
    // between the sun and the area.
    _lightViewProjection = Mat4::Orthographic(box.min.x - Margin, box.max.x + Margin, box.min.y - Margin,
                                              box.max.y + Margin, box.min.z - 50.0f, box.max.z + Margin) *
                           lightView;
    return true;
}

void ShadowMap::BeginPass() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, Size, Size);
    // A scissor would limit the clear, and with depth writes off it would do nothing. Framebuffer
    // and viewport stay set for the caller to change back.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}
} // namespace Engine
