#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Aabb.h"
#include "engine/render/gl/Mat4.h"

#include <cstdint>

namespace Engine
{
class ViewProjector;

// The sun's depth picture for shadows: a square depth texture compared in the lit shader, and the
// sun's view fitted to the battle area, that is the part of the ground (y = 0) the camera sees, cut
// down to the bounds of what is drawn, from the lowest to the highest drawn point.
class ShadowMap
{
public:
    // Texels along each side.
    static constexpr int Size = 512;
    // How far along the camera's view the fitted area may reach at most, world units.
    static constexpr float MaxReach = 80.0f;

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Makes the texture; false (error line) when the driver refuses it.
    bool Init();
    // Fits the sun's view (towards `toSun`, unit) to what `view` sees of the ground within `drawn`.
    // False when nothing is to be shadowed (the bounds are empty).
    bool Fit(const ViewProjector& view, const Aabb& drawn, const Vector3& toSun);
    // World to the sun's clip space, after Fit.
    const Mat4& LightViewProjection() const { return _lightViewProjection; }
    // Binds the depth target and clears it.
    void BeginPass() const;
    std::uint32_t Texture() const { return _texture; }

    // The fitted area's bounds, world units (tests).
    const Aabb& Area() const { return _area; }

private:
    std::uint32_t _texture = 0;
    std::uint32_t _framebuffer = 0;
    Mat4 _lightViewProjection;
    Aabb _area;
};
} // namespace Engine
