/*
 * Builds the triangles for one world shape at a time, in output pixels and already shaded. A shape
 * is first tested against the view as a whole, then its corners are computed, moved to view space
 * and projected into a scratch grid, and finally each face is checked, shaded and appended from
 * that grid. Boxes use eight grid entries; spheres and capsules use rows of rings taken from sine
 * and cosine tables made once at construction. The grid is overwritten by each shape, so one
 * mesher can't serve two threads at once.
 */
#include "engine/render/ShapeMesher.h"

#include "engine/math/Mathf.h"
#include "engine/render/ScreenFit.h"
#include "engine/render/ViewProjector.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
// Output coordinates beyond this many pixels come from points next to the eye plane; the software
// rasteriser works in fixed point, so such faces are dropped rather than handed on.
constexpr float MaxPixels = 32768.0f;

std::uint8_t Channel(float v)
{
    return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(std::isfinite(v) ? v : 0.0f) * 255.0f));
}
} // namespace

ShapeMesher::ShapeMesher()
    : _fine(MakeLevel(Segments, Rings)), _coarse(MakeLevel(CoarseSegments, CoarseRings))
{
}

ShapeMesher::Level ShapeMesher::MakeLevel(int segments, int rings)
{
    Level level;
    level.segments = segments;
    level.rings = rings;
    for (int i = 0; i <= rings; ++i)
    {
        const float theta = Mathf::Pi * static_cast<float>(i) / static_cast<float>(rings);
        level.ringTable[static_cast<std::size_t>(i)] = {std::sin(theta), std::cos(theta)};
    }
    // Exact poles and equator keep the faces of a capsule's caps flush with its side.
    level.ringTable[0] = {0.0f, 1.0f};
    // Needs an even ring count: with 6 rings the equator is entry 3.
    level.ringTable[static_cast<std::size_t>(rings / 2)] = {1.0f, 0.0f};
    level.ringTable[static_cast<std::size_t>(rings)] = {0.0f, -1.0f};
    for (int j = 0; j < segments; ++j)
    {
        const float phi = 2.0f * Mathf::Pi * static_cast<float>(j) / static_cast<float>(segments);
        level.segmentTable[static_cast<std::size_t>(j)] = {std::cos(phi), std::sin(phi)};
    }
    return level;
}

Vector3 ShapeMesher::LightDirection()
{
    // From above, a little to the left and from the camera's side of the board.
    return Vector3{-0.35f, 1.0f, -0.45f}.Normalized();
}

// A face at right angles to the light or turned from it gets 0.45; one whose cosine is 0.5 gets
// 0.45 + 0.55 * 0.5 = 0.725.
float ShapeMesher::Shade(const Vector3& normal)
{
    const float diffuse = std::max(0.0f, Vector3::Dot(normal, LightDirection()));
    return Ambient + (1.0f - Ambient) * diffuse;
}

bool ShapeMesher::Append(const Shape& shape, const Color& color, const ViewProjector& view,
                         const ScreenFit& fit, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices,
                         float& depth)
{
    if (!shape.IsValid() || !(color.a > 0.0f)) return false;
    // Radius of a sphere round the centre that holds the whole shape: half extents of (1, 2, 2)
    // give 3, a capsule adds half its core length to its radius.
    float reach = shape.radius;
    if (shape.kind == Shape::Kind::Box) reach = shape.halfExtents.Magnitude();
    if (shape.kind == Shape::Kind::Capsule) reach += Vector3::Distance(shape.segmentA, shape.segmentB) * 0.5f;
    const Vector3 centre = view.ToView(shape.center);
    if (!view.MayShow(centre, reach)) return false;

    const std::size_t before = indices.size();
    if (shape.kind == Shape::Kind::Box)
        AppendBox(shape, color, view, fit, vertices, indices);
    else
    {
        // The radius as it appears at the centre's depth: 0.5 units at 40 pixels per unit and a
        // scale of 1 is 20 pixels, which picks the coarse level.
        const float looks = shape.radius * view.PixelsPerUnit(centre.z) * fit.scale;
        AppendRound(shape, looks < CoarseBelowPixels ? _coarse : _fine, color, view, fit, vertices, indices);
    }
    depth = centre.z;
    return indices.size() > before;
}

void ShapeMesher::AppendBox(const Shape& shape, const Color& color, const ViewProjector& view,
                            const ScreenFit& fit, std::vector<SDL_Vertex>& vertices,
                            std::vector<int>& indices)
{
    const Vector3 axes[3] = {shape.axisX * shape.halfExtents.x, shape.axisY * shape.halfExtents.y,
                             shape.axisZ * shape.halfExtents.z};
    const Vector3 units[3] = {shape.axisX, shape.axisY, shape.axisZ};
    // Corner i has bit k set for the + side of axis k.
    for (int i = 0; i < 8; ++i)
    {
        Corner& c = _grid[static_cast<std::size_t>(i)];
        c.world = shape.center;
        for (int k = 0; k < 3; ++k)
            c.world += (i >> k & 1) ? axes[k] : -axes[k];
        c.view = view.ToView(c.world);
        // The depth test comes first because a point at or behind the eye has no usable
        // perspective projection.
        c.usable = c.view.z >= view.NearPlane();
        if (c.usable)
        {
            c.pixels = fit.ToOutput(view.ToScreen(c.view));
            c.usable = std::fabs(c.pixels.x) < MaxPixels && std::fabs(c.pixels.y) < MaxPixels;
        }
    }
    for (int k = 0; k < 3; ++k)
    {
        // a and b are the bits of the two other axes. For k = 0 on the + side the corners are 1,
        // 3, 7 and 5, which walks round the face without crossing it.
        const int a = 1 << ((k + 1) % 3);
        const int b = 1 << ((k + 2) % 3);
        for (int side = 0; side < 2; ++side)
        {
            const int base = side ? 1 << k : 0;
            const int corners[4] = {base, base | a, base | a | b, base | b};
            Face(corners, 4, side ? units[k] : -units[k], color, view, vertices, indices);
        }
    }
}

void ShapeMesher::AppendRound(const Shape& shape, const Level& level, const Color& color,
                              const ViewProjector& view, const ScreenFit& fit,
                              std::vector<SDL_Vertex>& vertices, std::vector<int>& indices)
{
    const int rings = level.rings;
    const int segments = level.segments;
    // The rings run from the pole on the capsule's B end to the one on its A end; a capsule repeats
    // the equator once for each end, and the band between the two copies is its side.
    const bool capsule =
        shape.kind == Shape::Kind::Capsule && (shape.segmentB - shape.segmentA).SqrMagnitude() > 1e-10f;
    // A capsule with almost no core length has no direction to normalise, so it is drawn as a
    // sphere.
    Vector3 u = Vector3::Up();
    Vector3 top = shape.center;
    Vector3 bottom = shape.center;
    if (capsule)
    {
        top = shape.segmentB;
        bottom = shape.segmentA;
        u = (top - bottom).Normalized();
    }
    // The helper must not run nearly parallel to u, or the cross product would shrink towards zero
    // and leave no stable sideways axis.
    const Vector3 helper = std::fabs(u.y) < 0.9f ? Vector3::Up() : Vector3::Right();
    const Vector3 v = Vector3::Cross(helper, u).Normalized();
    const Vector3 w = Vector3::Cross(u, v);

    const int entries = capsule ? rings + 2 : rings + 1;
    for (int e = 0; e < entries; ++e)
    {
        // With 6 rings a capsule has entries 0 to 7: 0 to 3 use rings 0 to 3 round the B end, 4 to
        // 7 use rings 3 to 6 round the A end.
        const int ring = capsule && e > rings / 2 ? e - 1 : e;
        const bool onTop = !capsule || e <= rings / 2;
        const Vector2 lat = level.ringTable[static_cast<std::size_t>(ring)];
        for (int j = 0; j < segments; ++j)
        {
            const Vector2 lon = level.segmentTable[static_cast<std::size_t>(j)];
            Corner& c = _grid[static_cast<std::size_t>(e * segments + j)];
            c.direction = u * lat.y + (v * lon.x + w * lon.y) * lat.x;
            c.world = (onTop ? top : bottom) + c.direction * shape.radius;
            c.view = view.ToView(c.world);
            c.usable = c.view.z >= view.NearPlane();
            if (c.usable)
            {
                c.pixels = fit.ToOutput(view.ToScreen(c.view));
                c.usable = std::fabs(c.pixels.x) < MaxPixels && std::fabs(c.pixels.y) < MaxPixels;
            }
        }
    }
    for (int e = 0; e + 1 < entries; ++e)
    {
        for (int j = 0; j < segments; ++j)
        {
            const int next = (j + 1) % segments;
            const int a = e * segments + j;
            const int b = e * segments + next;
            const int c = (e + 1) * segments + next;
            const int d = (e + 1) * segments + j;
            const auto dir = [this](int i) { return _grid[static_cast<std::size_t>(i)].direction; };
            // All corners of a pole ring fall on one point, so the first and last bands are made
            // of triangles; a quad there would have a side of no length.
            if (e == 0)
            {
                const int tri[3] = {a, c, d};
                Face(tri, 3, (dir(a) + dir(c) + dir(d)).Normalized(), color, view, vertices, indices);
            }
            else if (e + 2 == entries)
            {
                const int tri[3] = {a, b, d};
                Face(tri, 3, (dir(a) + dir(b) + dir(d)).Normalized(), color, view, vertices, indices);
            }
            else
            {
                const int quad[4] = {a, b, c, d};
                Face(quad, 4, (dir(a) + dir(b) + dir(c) + dir(d)).Normalized(), color, view, vertices,
                     indices);
            }
        }
    }
}

void ShapeMesher::Face(const int* corners, int count, const Vector3& normal, const Color& color,
                       const ViewProjector& view, std::vector<SDL_Vertex>& vertices,
                       std::vector<int>& indices) const
{
    Vector3 middle;
    for (int i = 0; i < count; ++i)
    {
        const Corner& c = _grid[static_cast<std::size_t>(corners[i])];
        // One unusable corner drops the whole face; this happens before anything is appended, so
        // no stray vertices remain.
        if (!c.usable) return;
        middle += c.world;
    }
    middle = middle / static_cast<float>(count);
    // In perspective the view direction differs per face, so the ray from the eye to the face's
    // middle is used; an orthographic view has one direction for all. Faces seen edge-on are
    // dropped too.
    const float facing = view.Orthographic() ? Vector3::Dot(normal, view.Forward())
                                             : Vector3::Dot(normal, middle - view.Position());
    if (facing >= 0.0f) return;

    const float shade = Shade(normal);
    const SDL_Color rgba{Channel(color.r * shade), Channel(color.g * shade), Channel(color.b * shade),
                         Channel(color.a)};
    // Indices count from the vertices already there, as the buffers may hold earlier shapes.
    // Corners aren't shared between faces because each vertex carries its face's shade.
    const int first = static_cast<int>(vertices.size());
    for (int i = 0; i < count; ++i)
    {
        const Vector2 p = _grid[static_cast<std::size_t>(corners[i])].pixels;
        vertices.push_back({{p.x, p.y}, rgba, {0.0f, 0.0f}});
    }
    // A fan from the first corner: a quad gives (0, 1, 2) and (0, 2, 3), counted from first.
    for (int i = 1; i + 1 < count; ++i)
    {
        indices.push_back(first);
        indices.push_back(first + i);
        indices.push_back(first + i + 1);
    }
}
} // namespace Engine
