/*
 * Turns the scene's meshes and collider shapes into placed, coloured instances and groups them
 * into batches. Build clears the last frame's lists and stores the view first, because CutFor and
 * Add read it. Each item then passes through Add, which culls it, writes its instance and queues a
 * small sort entry. After the sort the instances are copied in entry order, and runs with equal
 * state become one batch. Batches point at texture strings owned by the materials, so those must
 * stay in place while the batches are in use.
 */
#include "engine/render/gl/MeshBatcher.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Shape.h"
#include "engine/render/SceneDrawList.h"
#include "engine/render/ViewProjector.h"
#include "engine/render/mesh/MeshLibrary.h"
#include "engine/render/mesh/MeshMaterial.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/render/mesh/MeshSurface.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine
{
namespace
{
// What the collider look takes the light with: a little shine.
constexpr float ShapeShininess = 0.2f;
// The shine of a mesh without a material.
constexpr float DefaultShininess = 0.3f;

// A unit vector across `axis` (unit).
Vector3 Across(const Vector3& axis)
{
    // The cross product of near-parallel vectors is too short to normalise well, so an axis close
    // to vertical is crossed with Right instead of Up.
    const Vector3 helper = std::fabs(axis.y) < 0.9f ? Vector3::Up() : Vector3::Right();
    return Vector3::Cross(helper, axis).Normalized();
}

// Turns NaN and both infinities into 0 before they are clamped, so an infinite channel ends up
// black, not white.
float Finite(float v)
{
    return std::isfinite(v) ? v : 0.0f;
}

// A transform's place in the world, filled by one WorldPose call and used for a mesh's columns and
// position.
struct Pose
{
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// The world position, rotation and scale of `t` in one walk up its parents, worked out in the same
// order as Transform's own accessors (each of which walks the parents again, and the position through
// every parent's as well).
Pose WorldPose(const Transform& t)
{
    constexpr int MaxChain = 32;
    const Transform* chain[MaxChain];
    int n = 0;
    for (const Transform* p = &t; p; p = p->Parent())
    {
        // A chain of exactly 32 transforms still fits; a deeper one falls back to the slower
        // accessors.
        if (n == MaxChain) return {t.Position(), t.Rotation(), t.LossyScale()};
        chain[n++] = p;
    }
    // The last link is the root: rotation and scale are composed from there down to `t`.
    Quaternion rotation = chain[n - 1]->LocalRotation();
    Vector3 scale = chain[n - 1]->LocalScale();
    for (int i = n - 2; i >= 0; --i)
    {
        rotation = (rotation * chain[i]->LocalRotation()).Normalized();
        scale = Vector3::Scale(scale, chain[i]->LocalScale());
    }
    // The position goes the other way, from `t` up: each parent scales it, turns it, then shifts
    // it. A local (1, 0, 0) under an unrotated parent of scale 2 at (5, 0, 0) ends at (7, 0, 0).
    Vector3 position = t.LocalPosition();
    for (int i = 1; i < n; ++i)
    {
        const Transform& a = *chain[i];
        const Quaternion r = a.LocalRotation();
        const Vector3 s = a.LocalScale();
        // A parent without turn or scale needs only the addition; the test spares the rest of the
        // work.
        position = r == Quaternion::Identity() && s == Vector3::One()
                       ? position + a.LocalPosition()
                       : r * Vector3::Scale(s, position) + a.LocalPosition();
    }
    return {position, rotation, scale};
}
} // namespace

float MeshBatcher::ToLinear(float srgb)
{
    const float c = Mathf::Clamp01(Finite(srgb));
    // The curve is a straight line near black and a power above it: 0.5 becomes (0.555 /
    // 1.055)^2.4, about 0.214.
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

MeshBatcher::Cuts MeshBatcher::CutFor(const Vector3& position, float size) const
{
    // The lit and shadow cuts have separate limits. A size of 2 units at 10 pixels per unit is 20
    // pixels: not below 16 but below 96, so lit coarse; below 48, so its shadow is the speck.
    const float pixels = size * _view->PixelsPerUnit(_view->ToView(position).z);
    const MeshCut shadow = pixels < SpeckShadowBelowPixels ? MeshCut::Speck : MeshCut::Coarse;
    if (pixels < SpeckBelowPixels) return {MeshCut::Speck, shadow};
    if (pixels < TinyBelowPixels) return {MeshCut::Tiny, shadow};
    return {pixels < CoarseBelowPixels ? MeshCut::Coarse : MeshCut::Fine, shadow};
}

void MeshBatcher::Build(const SceneDrawList& scene, const PaletteColors* palette, const ViewProjector& view)
{
    _entries.clear();
    _unsorted.clear();
    _instances.clear();
    _batches.clear();
    _textures.clear();
    _view = &view;
    const float inf = std::numeric_limits<float>::infinity();
    // Inside out on purpose: the first union yields just that instance's box, and with no instance
    // min stays above max, which marks the bounds as empty.
    _bounds = {{inf, inf, inf}, {-inf, -inf, -inf}};

    for (const MeshRenderer* mesh : scene.Meshes())
    {
        const SceneObject& object = mesh->Owner();
        const Pose pose = WorldPose(object.GetTransform());
        const Vector3& lossy = pose.scale;
        const Quaternion& turn = pose.rotation;
        const Vector3 s = Vector3::Scale(lossy, mesh->size);
        // Where the mesh's own x, y and z axes land in the world, scale included: the first three
        // columns of the world matrix.
        const Vector3 columns[3] = {turn * Vector3{s.x, 0, 0}, turn * Vector3{0, s.y, 0},
                                    turn * Vector3{0, 0, s.z}};
        // The offset follows the object's scale but not the mesh's `size`, so resizing the mesh
        // does not move its centre.
        const Vector3 position = pose.position + turn * Vector3::Scale(lossy, mesh->offset);

        const MeshMaterial* material = mesh->material;
        const Color base = MeshSurface::ColorOf(*mesh, palette);
        const Color emissive = material ? material->emissiveColor : Color::Black();
        const float shine = material ? Mathf::Clamp01(Finite(material->shininess)) : DefaultShininess;
        float color[4];
        float glow[4];
        Linear(base, color);
        Linear(emissive, glow);
        // Linear writes all four floats and leaves 0 in the last, so alpha and shine have to be
        // set after it.
        color[3] = Mathf::Clamp01(Finite(base.a));
        glow[3] = shine;
        const std::string* texture = material && !material->texture.empty() ? &material->texture : nullptr;
        // The longest column stands for the whole instance, so a long thin mesh is cut by its
        // length.
        const float size = std::max({columns[0].Magnitude(), columns[1].Magnitude(), columns[2].Magnitude()});
        const Cuts cuts = CutFor(position, size);
        Add(mesh->MeshId(cuts.lit), cuts.shadow, texture, columns, position, color, glow, mesh->castShadows,
            mesh->receiveShadows);
    }
    for (const SceneDrawList::ShapeItem& item : scene.Shapes())
        AddShape(item.shape, item.color);

    // Textures are told apart by their index of first use, which keeps the keys small and the order the
    // same from frame to frame. std::sort, not a stable sort: that one allocates.
    std::sort(_entries.begin(), _entries.end(),
              [](const Entry& a, const Entry& b)
              {
                  // Bit 63 is the translucent flag; it is tested first because the two groups are
                  // ordered by different rules.
                  const bool at = (a.key >> 63) != 0;
                  const bool bt = (b.key >> 63) != 0;
                  if (at != bt) return !at;
                  if (!at)
                  {
                      // Compared as a number, the key groups by its highest bits first: shadow
                      // casting, shadow cut, texture, then mesh.
                      if (a.key != b.key) return a.key < b.key;
                      // Near to far inside a batch: the depth test then skips the fragments of what is
                      // hidden behind.
                      if (a.depth != b.depth) return a.depth < b.depth;
                      // The order of adding is unique within a frame, so ties come out the same
                      // way each time although std::sort is not stable.
                      return a.order < b.order;
                  }
                  // Depth alone decides here and the key is ignored, because blending needs what
                  // lies behind drawn first. The same mesh can therefore appear in several
                  // batches.
                  return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
              });
    for (const Entry& e : _entries)
    {
        const MeshInstance& instance = _unsorted[e.index];
        const bool translucent = (e.key >> 63) != 0;
        // Mesh id, casting flag and shadow cut are read back from the key; the shifts must match
        // those in Add.
        const auto meshId = static_cast<std::uint32_t>(e.key & 0xffffffffu);
        const bool casts = ((e.key >> 62) & 1u) != 0;
        const auto shadowCut = static_cast<MeshCut>((e.key >> 60) & 3u);
        // Comparing the texture pointers is enough, since Add gives equal paths one shared
        // pointer.
        if (_batches.empty() || _batches.back().meshId != meshId || _batches.back().texture != e.texture ||
            _batches.back().castShadows != casts || _batches.back().translucent != translucent ||
            _batches.back().shadowCut != shadowCut)
            _batches.push_back({meshId, casts ? MeshLibrary::Instance().CutOf(meshId, shadowCut) : meshId,
                                shadowCut, e.texture, _instances.size(), 0, casts, translucent});
        // A new batch took _instances.size() as its `first` before this push, so `first` is the
        // index of this very instance.
        _instances.push_back(instance);
        ++_batches.back().count;
    }
}

void MeshBatcher::Add(std::uint32_t meshId, MeshCut shadowCut, const std::string* texture,
                      const Vector3 (&c)[3], const Vector3& p, const float (&color)[4],
                      const float (&emissive)[4], bool castShadows, bool receiveShadows)
{
    // One bad number drops the whole instance: it would spoil the bounds, and a NaN depth would
    // break the strict ordering std::sort relies on.
    for (const Vector3& v : c)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
    // Half the extent along each world axis: the columns' absolute parts times the mesh's own half size.
    const Vector3 h = MeshLibrary::Instance().HalfExtents(meshId);
    // For example, a half size of 0.5 turned 45 degrees about y reaches 0.707 * 0.5 + 0.707 * 0.5
    // = 0.707 along x.
    const Vector3 half{std::fabs(c[0].x) * h.x + std::fabs(c[1].x) * h.y + std::fabs(c[2].x) * h.z,
                       std::fabs(c[0].y) * h.x + std::fabs(c[1].y) * h.y + std::fabs(c[2].y) * h.z,
                       std::fabs(c[0].z) * h.x + std::fabs(c[1].z) * h.y + std::fabs(c[2].z) * h.z};
    const Vector3 viewCentre = _view->ToView(p);
    // Leaving here also keeps the instance out of _bounds, which cover only what is kept.
    if (!_view->MayShow(viewCentre, half.Magnitude() + CullMargin)) return;
    std::uint32_t textureIndex = 0;
    if (texture)
    {
        // Paths are compared by content, because two materials can hold the same path in separate
        // strings. The first string found then stands for all of them.
        auto found = std::find_if(_textures.begin(), _textures.end(),
                                  [&](const std::string* s) { return *s == *texture; });
        if (found == _textures.end()) found = _textures.insert(_textures.end(), texture);
        texture = *found;
        // Counted from 1, as 0 in the key means no texture.
        textureIndex = static_cast<std::uint32_t>(found - _textures.begin()) + 1;
    }
    const bool translucent = color[3] < 0.999f;
    Entry e{};
    // Translucency, shadow casting, the shadow's cut (only where it casts one), the texture, the mesh.
    const std::uint64_t shadow = castShadows ? static_cast<std::uint64_t>(shadowCut) & 3u : 0u;
    // From the top: bit 63 translucent, 62 casts, 60 to 61 shadow cut, 32 to 59 texture, 0 to 31
    // mesh. An opaque mesh 5 with texture 2 and no shadow gives 0x0000000200000005.
    e.key = (translucent ? 1ull << 63 : 0ull) | (castShadows ? 1ull << 62 : 0ull) | (shadow << 60) |
            (static_cast<std::uint64_t>(textureIndex & 0x0fffffffu) << 32) | meshId;
    e.texture = texture;
    e.order = static_cast<std::uint32_t>(_entries.size());
    e.depth = viewCentre.z;
    // Taken before emplace_back, so it is the index the new instance gets.
    e.index = static_cast<std::uint32_t>(_unsorted.size());
    MeshInstance& m = _unsorted.emplace_back();
    float* rows[3] = {m.row0, m.row1, m.row2};
    const float pos[3] = {p.x, p.y, p.z};
    for (int r = 0; r < 3; ++r)
    {
        // The instance stores rows while `c` holds columns, so this transposes them; the position
        // becomes the fourth element of each row.
        rows[r][0] = r == 0 ? c[0].x : (r == 1 ? c[0].y : c[0].z);
        rows[r][1] = r == 0 ? c[1].x : (r == 1 ? c[1].y : c[1].z);
        rows[r][2] = r == 0 ? c[2].x : (r == 1 ? c[2].y : c[2].z);
        rows[r][3] = pos[r];
    }
    // Columns are the turned axes times their scales: 1 / |column|^2 undoes the scale for normals.
    for (int a = 0; a < 3; ++a)
    {
        // A column of length 2 gives 1/4; with the matrix's own factor 2 that leaves 1/2, the
        // inverse scale a normal needs. A column flattened to nearly nothing gives 0 instead of a
        // huge number.
        const float sq = c[a].SqrMagnitude();
        m.normalScale[a] = sq > 1e-12f ? 1.0f / sq : 0.0f;
    }
    // The spare fourth element carries the flag for receiving shadows.
    m.normalScale[3] = receiveShadows ? 1.0f : 0.0f;
    std::copy(std::begin(color), std::end(color), m.color);
    std::copy(std::begin(emissive), std::end(emissive), m.emissive);
    _entries.push_back(e);
    _bounds = Aabb::Union(_bounds, {p - half, p + half});
}

void MeshBatcher::Linear(const Color& c, float (&out)[4])
{
    // Most instances of a frame share a few colours: the last ones converted are kept.
    for (const LinearColor& known : _linear)
        if (known.srgb.r == c.r && known.srgb.g == c.g && known.srgb.b == c.b)
        {
            std::copy(std::begin(known.linear), std::end(known.linear), out);
            return;
        }
    // The slots are overwritten in turn, so a ninth distinct colour replaces the oldest. Alpha
    // takes no part in the match, which is why callers add it themselves.
    LinearColor& slot = _linear[_nextLinear];
    _nextLinear = (_nextLinear + 1) % _linear.size();
    slot.srgb = c;
    slot.linear[0] = ToLinear(c.r);
    slot.linear[1] = ToLinear(c.g);
    slot.linear[2] = ToLinear(c.b);
    slot.linear[3] = 0.0f;
    std::copy(std::begin(slot.linear), std::end(slot.linear), out);
}

// Shapes have no material: they carry no texture and no glow, and they both cast and receive
// shadows.
void MeshBatcher::AddShape(const Shape& shape, const Color& c)
{
    float color[4];
    Linear(c, color);
    color[3] = Mathf::Clamp01(Finite(c.a));
    const float glow[4] = {0.0f, 0.0f, 0.0f, ShapeShininess};
    MeshLibrary& library = MeshLibrary::Instance();
    switch (shape.kind)
    {
    case Shape::Kind::Box:
    {
        // Half extents are doubled into full edge lengths: 1.5 gives a column of length 3.
        const Vector3 columns[3] = {shape.axisX * (2.0f * shape.halfExtents.x),
                                    shape.axisY * (2.0f * shape.halfExtents.y),
                                    shape.axisZ * (2.0f * shape.halfExtents.z)};
        Add(library.Find(MeshShape::Box), MeshCut::Fine, nullptr, columns, shape.center, color, glow, true,
            true);
        break;
    }
    case Shape::Kind::Sphere:
    {
        const float d = 2.0f * shape.radius;
        // A sphere looks the same from all sides, so the columns are the plain world axes times
        // the diameter.
        const Vector3 columns[3] = {{d, 0, 0}, {0, d, 0}, {0, 0, d}};
        const Cuts cuts = CutFor(shape.center, d);
        Add(library.Find(MeshShape::Sphere, 0.0f, cuts.lit), cuts.shadow, nullptr, columns, shape.center,
            color, glow, true, true);
        break;
    }
    case Shape::Kind::Capsule:
    {
        // One capsule mesh of the shape's proportions, scaled by its diameter along its axis.
        const float d = 2.0f * shape.radius;
        // The proportion below divides by the diameter, so a capsule without thickness is not
        // drawn.
        if (d <= 1e-6f) break;
        const Vector3 along = shape.segmentB - shape.segmentA;
        const float length = along.Magnitude();
        // When both ends coincide there is no direction to normalise; Up serves, and the
        // proportion becomes 1, a plain ball.
        const Vector3 axis = length > 1e-6f ? along * (1.0f / length) : Vector3::Up();
        const Vector3 side = Across(axis);
        const Vector3 other = Vector3::Cross(axis, side);
        const Vector3 columns[3] = {side * d, axis * d, other * d};
        // Total height over diameter: radius 1 and a segment of 4 give (4 + 2) / 2 = 3, which the
        // scale of 2 turns back into 6.
        const float tall = (length + d) / d;
        const Cuts cuts = CutFor(shape.center, length + d);
        Add(library.FindCapsule(tall, cuts.lit), cuts.shadow, nullptr, columns, shape.center, color, glow,
            true, true);
        break;
    }
    }
}
} // namespace Engine
