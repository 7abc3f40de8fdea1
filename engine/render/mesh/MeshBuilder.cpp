/*
 * Generates each primitive as positions, normals and texture coordinates plus triangle indices.
 * Most shapes hand a corner function to AddGrid, which stores the corners in rows and joins them
 * through AddQuad and AddTriangle; flat caps come from AddDisc. The corner's normal is what
 * decides a triangle's winding, so normals must point outwards before any triangle is added. Arrow
 * and Pin build finished primitives and merge scaled copies with MeshData::Append.
 */
#include "engine/render/mesh/MeshBuilder.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Engine::MeshBuilder
{
namespace
{
Vector3 PositionOf(const MeshVertex& v)
{
    return {v.px, v.py, v.pz};
}
Vector3 NormalOf(const MeshVertex& v)
{
    return {v.nx, v.ny, v.nz};
}

std::uint32_t AddVertex(MeshData& mesh, const Vector3& p, const Vector3& n, float u, float v)
{
    mesh.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, u, v});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// Adds the triangle with its corners in the order that makes it face along its corners' normals, so
// generators need not track the winding of every parametrisation. Degenerate triangles are dropped.
void AddTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    const Vector3 pa = PositionOf(mesh.vertices[a]);
    const Vector3 cross =
        Vector3::Cross(PositionOf(mesh.vertices[b]) - pa, PositionOf(mesh.vertices[c]) - pa);
    // The cross product's length is twice the triangle's area, so this drops areas below about
    // 5e-8. It removes the collapsed halves of quads at a sphere's poles and at a cone's apex,
    // which lets AddGrid treat those rows like the others.
    if (cross.SqrMagnitude() < 1e-14f) return;
    // The sum need not be normalised, as only the sign of the dot product counts.
    const Vector3 n = NormalOf(mesh.vertices[a]) + NormalOf(mesh.vertices[b]) + NormalOf(mesh.vertices[c]);
    if (Vector3::Dot(cross, n) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// The corners must follow the quad's outline, because the split runs along the diagonal from a to
// c. Each half gets its winding separately.
void AddQuad(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}

// A grid of (rows + 1) x (cols + 1) corners from `corner(i, j)` joined into quads.
template <class F> void AddGrid(MeshData& mesh, int rows, int cols, F corner)
{
    // Taken before the corners are added, so a grid can join a mesh that already has vertices.
    // `corner` must add exactly one vertex per call, since `at` computes indices from row and
    // column: with 16 columns, at(1, 0) is first + 17. Round shapes use the extra column to repeat
    // the starting angle with u = 1, so the texture does not run backwards across the seam.
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j <= cols; ++j)
            corner(i, j);
    const auto at = [&](int i, int j) { return first + static_cast<std::uint32_t>(i * (cols + 1) + j); };
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            AddQuad(mesh, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
}

// A flat disc of radius 0.5 at height y facing `up` or down.
void AddDisc(MeshData& mesh, float y, float radius, bool up, int segments)
{
    const Vector3 n{0.0f, up ? 1.0f : -1.0f, 0.0f};
    const std::uint32_t centre = AddVertex(mesh, {0.0f, y, 0.0f}, n, 0.5f, 0.5f);
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int s = 0; s < segments; ++s)
    {
        const float a = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * Mathf::Pi;
        AddVertex(mesh, {std::cos(a) * radius, y, std::sin(a) * radius}, n, 0.5f + std::cos(a) * 0.5f,
                  0.5f + std::sin(a) * 0.5f);
    }
    // The modulo closes the ring without a repeated corner: with 16 segments the last triangle
    // joins rim corners 15 and 0. No seam is needed, because the texture coordinates are a flat
    // circle around (0.5, 0.5).
    for (int s = 0; s < segments; ++s)
        AddTriangle(mesh, centre, first + static_cast<std::uint32_t>(s),
                    first + static_cast<std::uint32_t>((s + 1) % segments));
}

// Latitude rings of a sphere of `radius` from `fromRing` to `toRing` (of detail.rings), the upper half
// raised by `lift` and the lower half lowered by it (a capsule's caps).
void AddSphereBand(MeshData& mesh, const Detail& detail, float radius, float lift, int fromRing, int toRing)
{
    const auto segments = static_cast<float>(detail.segments);
    const auto rings = static_cast<float>(detail.rings);
    AddGrid(mesh, toRing - fromRing, detail.segments,
            [&](int i, int j)
            {
                // Ring 0 is the south pole and ring detail.rings the north pole. With 10 rings,
                // ring 5 has latitude 0, which is why the ring count should be even: an odd one
                // has no ring on the equator.
                const float lat = Mathf::Pi * (static_cast<float>(fromRing + i) / rings - 0.5f);
                const float lon = static_cast<float>(j) / segments * 2.0f * Mathf::Pi;
                const Vector3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
                const float shift = lat >= 0.0f ? lift : -lift;
                AddVertex(mesh, n * radius + Vector3{0.0f, shift, 0.0f}, n, static_cast<float>(j) / segments,
                          static_cast<float>(fromRing + i) / rings);
            });
}
} // namespace

// Each face has four corners of its own, 24 in all, so that normals stay flat and edges sharp. The
// corners run the same way round for both sides of an axis; AddTriangle turns the triangles that
// would face inwards.
MeshData Box()
{
    MeshData mesh;
    const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    for (int a = 0; a < 3; ++a)
    {
        const Vector3& n0 = axes[a];
        const Vector3& u = axes[(a + 1) % 3];
        const Vector3& v = axes[(a + 2) % 3];
        for (float side : {-1.0f, 1.0f})
        {
            const Vector3 n = n0 * side;
            const std::uint32_t c0 = AddVertex(mesh, n * 0.5f - u * 0.5f - v * 0.5f, n, 0, 0);
            const std::uint32_t c1 = AddVertex(mesh, n * 0.5f + u * 0.5f - v * 0.5f, n, 1, 0);
            const std::uint32_t c2 = AddVertex(mesh, n * 0.5f + u * 0.5f + v * 0.5f, n, 1, 1);
            const std::uint32_t c3 = AddVertex(mesh, n * 0.5f - u * 0.5f + v * 0.5f, n, 0, 1);
            AddQuad(mesh, c0, c1, c2, c3);
        }
    }
    return mesh;
}

// Cuts each cube face into a grid, then moves every grid point onto the surface at distance r from
// an inner core box of half size 0.5 - r.
MeshData RoundedBox(float radius, const Detail& detail)
{
    const float r = Mathf::Clamp(radius, 0.0f, 0.5f);
    const float inner = 0.5f - r;
    // Face coordinates that land at even angles on the rounded edges once pushed out to them.
    const int ArcSteps = std::max(detail.arcSteps, 1);
    std::vector<float> coords;
    // A face point lies r above the core, so an offset of r * tan(angle) past the core's edge
    // leans by that angle. With r 0.1 and 3 steps the offsets for 15, 30 and 45 degrees give about
    // 0.427, 0.458 and 0.5, the last being the face's edge.
    for (int k = ArcSteps; k >= 1; --k)
        coords.push_back(-inner - r * std::tan(static_cast<float>(k) / ArcSteps * Mathf::Pi * 0.25f));
    coords.push_back(-inner);
    // At radius 0.5 the core is a single point and this coordinate would repeat the one before it.
    if (inner > 0.0f) coords.push_back(inner);
    for (int k = 1; k <= ArcSteps; ++k)
        coords.push_back(inner + r * std::tan(static_cast<float>(k) / ArcSteps * Mathf::Pi * 0.25f));
    const int steps = static_cast<int>(coords.size()) - 1;

    MeshData mesh;
    const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    for (int a = 0; a < 3; ++a)
    {
        for (float side : {-1.0f, 1.0f})
        {
            const Vector3 n0 = axes[a] * side;
            const Vector3& u = axes[(a + 1) % 3];
            const Vector3& v = axes[(a + 2) % 3];
            AddGrid(mesh, steps, steps,
                    [&](int i, int j)
                    {
                        const Vector3 onFace = n0 * 0.5f + u * coords[static_cast<std::size_t>(i)] +
                                               v * coords[static_cast<std::size_t>(j)];
                        // The nearest core point. Over the flat middle, `out` is straight along
                        // the face normal and the point stays put. At the middle of an edge with r
                        // 0.1, (0.5, 0.5) has core (0.4, 0.4) and moves to about (0.471, 0.471)
                        // with a 45 degree normal. The neighbouring face computes the same point
                        // and normal, so the shading runs on across the edge although the vertices
                        // are separate.
                        const Vector3 core{Mathf::Clamp(onFace.x, -inner, inner),
                                           Mathf::Clamp(onFace.y, -inner, inner),
                                           Mathf::Clamp(onFace.z, -inner, inner)};
                        const Vector3 out = onFace - core;
                        // With r 0 the point lies on the core and `out` has no direction, so the
                        // face's own normal stands in.
                        const Vector3 n = out.SqrMagnitude() > 1e-12f ? out.Normalized() : n0;
                        AddVertex(mesh, r > 0.0f ? core + n * r : onFace, r > 0.0f ? n : n0,
                                  static_cast<float>(i) / steps, static_cast<float>(j) / steps);
                    });
        }
    }
    return mesh;
}

MeshData Sphere(const Detail& detail)
{
    MeshData mesh;
    AddSphereBand(mesh, detail, 0.5f, 0.0f, 0, detail.rings);
    return mesh;
}

MeshData Capsule(float heightOverDiameter, const Detail& detail)
{
    MeshData mesh;
    constexpr float Radius = 0.5f;
    // Half the height beyond the sphere's own radius: a proportion of 2 gives 0.5, which puts the
    // tips at y = -1 and 1.
    const float lift = std::max(heightOverDiameter * 0.5f - Radius, 0.0f);
    AddSphereBand(mesh, detail, Radius, lift, 0, detail.rings / 2);
    AddSphereBand(mesh, detail, Radius, lift, detail.rings / 2, detail.rings);
    // Without lift the middle strip would have no height, and the two bands already form the
    // sphere.
    if (lift <= 0.0f) return mesh;
    // The straight middle between the two equators.
    const auto segments = static_cast<float>(detail.segments);
    AddGrid(mesh, 1, detail.segments,
            [&](int i, int j)
            {
                const float lon = static_cast<float>(j) / segments * 2.0f * Mathf::Pi;
                const Vector3 n{std::cos(lon), 0.0f, std::sin(lon)};
                AddVertex(mesh, n * Radius + Vector3{0.0f, i == 0 ? -lift : lift, 0.0f}, n,
                          static_cast<float>(j) / segments, i == 0 ? 0.45f : 0.55f);
            });
    return mesh;
}

// The side's normals are horizontal and the caps' vertical, so the rim positions exist once for
// each; sharing them would shade the edge round.
MeshData Cylinder(const Detail& detail)
{
    MeshData mesh;
    const auto segments = static_cast<float>(detail.segments);
    AddGrid(mesh, 1, detail.segments,
            [&](int i, int j)
            {
                const float lon = static_cast<float>(j) / segments * 2.0f * Mathf::Pi;
                const Vector3 n{std::cos(lon), 0.0f, std::sin(lon)};
                AddVertex(mesh, n * 0.5f + Vector3{0.0f, i == 0 ? -0.5f : 0.5f, 0.0f}, n,
                          static_cast<float>(j) / segments, static_cast<float>(i));
            });
    AddDisc(mesh, 0.5f, 0.5f, true, detail.segments);
    AddDisc(mesh, -0.5f, 0.5f, false, detail.segments);
    return mesh;
}

MeshData Cone(const Detail& detail)
{
    const auto segments = static_cast<float>(detail.segments);
    MeshData mesh;
    // The side's normal leans up by the slope: rise 1 over run 0.5.
    const float ny = 0.5f / std::sqrt(1.25f);
    // About 0.894 outwards and 0.447 up: a unit vector, perpendicular to the side's line, which
    // goes 0.5 inwards for 1 up.
    const float nr = 1.0f / std::sqrt(1.25f);
    // The apex is stored once per column because its normal differs around the cone. One triangle
    // of each quad collapses there and is dropped, leaving one per segment.
    AddGrid(mesh, 1, detail.segments,
            [&](int i, int j)
            {
                const float lon =
                    (static_cast<float>(j) + (i == 1 ? 0.5f : 0.0f)) / segments * 2.0f * Mathf::Pi;
                const Vector3 n{std::cos(lon) * nr, ny, std::sin(lon) * nr};
                const Vector3 p = i == 0 ? Vector3{std::cos(lon) * 0.5f, -0.5f, std::sin(lon) * 0.5f}
                                         : Vector3{0.0f, 0.5f, 0.0f};
                AddVertex(mesh, p, n, static_cast<float>(j) / segments, static_cast<float>(i));
            });
    AddDisc(mesh, -0.5f, 0.5f, false, detail.segments);
    return mesh;
}

MeshData Plane()
{
    MeshData mesh;
    const Vector3 n = Vector3::Up();
    const std::uint32_t a = AddVertex(mesh, {-0.5f, 0.0f, -0.5f}, n, 0, 0);
    const std::uint32_t b = AddVertex(mesh, {0.5f, 0.0f, -0.5f}, n, 1, 0);
    const std::uint32_t c = AddVertex(mesh, {0.5f, 0.0f, 0.5f}, n, 1, 1);
    const std::uint32_t d = AddVertex(mesh, {-0.5f, 0.0f, 0.5f}, n, 0, 1);
    // In this order (b - a) x (c - a) is (0, -1, 0), against the upward normal, so AddTriangle
    // swaps two corners of each half and the plane faces up.
    AddQuad(mesh, a, b, c, d);
    return mesh;
}

MeshData Arrow(const Detail& detail)
{
    MeshData mesh;
    // The shaft is 0.7 high around y = -0.15, from -0.5 to 0.2, where the tip's base begins.
    mesh.Append(Cylinder(detail), {0.0f, -0.15f, 0.0f}, Quaternion::Identity(), {0.2f, 0.7f, 0.2f});
    // The tip is 0.3 high around y = 0.35, from 0.2 to 0.5.
    mesh.Append(Cone(detail), {0.0f, 0.35f, 0.0f}, Quaternion::Identity(), {0.5f, 0.3f, 0.5f});
    return mesh;
}

MeshData Pin(const Detail& detail)
{
    MeshData mesh;
    // The body runs from y = -0.5 to 0.1 and the head from 0 to 0.5, so the cone's point is hidden
    // inside the sphere.
    mesh.Append(Cone(detail), {0.0f, -0.2f, 0.0f}, Quaternion::Identity(), {0.7f, 0.6f, 0.7f});
    mesh.Append(Sphere(detail), {0.0f, 0.25f, 0.0f}, Quaternion::Identity(), {0.5f, 0.5f, 0.5f});
    return mesh;
}
} // namespace Engine::MeshBuilder
