/*
 * Works out what drawing needs from a mesh renderer: its final colour and a simple world-space
 * shape in place of the mesh. The colour is built in layers, each able to change the one before:
 * base, palette slot, tint, then override. Both functions read the component, its owner and the
 * owner's transform afresh on each call and keep no state between calls.
 */
#include "engine/render/mesh/MeshSurface.h"

#include "engine/animation/Renderer.h"
#include "engine/render/DrawKinds.h"
#include "engine/render/mesh/MeshLibrary.h"
#include "engine/render/mesh/MeshMaterial.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/render/mesh/PaletteColors.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine::MeshSurface
{
namespace
{
// Half the thickness given to a plane's box, world units.
constexpr float PlaneHalfThickness = 0.005f;

// The newest colour override of a renderer on the object or its parent (a hit flash), if any.
const Renderer* OverridingRenderer(const SceneObject& object)
{
    // The object is searched first, then its parent, and the walk stops there: once o is the
    // parent, the step yields null.
    for (const SceneObject* o = &object; o; o = o == &object ? o->Parent() : nullptr)
        for (const auto& c : o->Components())
            if (const auto* r = DrawKinds::As<Renderer>(*c);
                r && r->IsActiveAndEnabled() && r->HasMaterialOverride())
                return r;
    return nullptr;
}

const Renderer* OwnRenderer(const SceneObject& object)
{
    for (const auto& c : object.Components())
        if (const auto* r = DrawKinds::As<Renderer>(*c); r && r->IsActiveAndEnabled()) return r;
    return nullptr;
}
} // namespace

Color ColorOf(const MeshRenderer& mesh, const PaletteColors* palette)
{
    const SceneObject& object = mesh.Owner();
    const MeshMaterial* material = mesh.material;
    Color base = Color::White();
    if (material)
        base = material->baseColor;
    else if (const Renderer* own = OwnRenderer(object))
        base = own->DrawnMaterial().color;
    Color slot;
    // The default slot of -1 makes TryGet return false, which leaves the base colour as it was.
    if (material && palette && palette->TryGet(material->paletteSlot, slot))
        base = {slot.r, slot.g, slot.b, base.a};
    base = {base.r * mesh.tint.r, base.g * mesh.tint.g, base.b * mesh.tint.b, base.a * mesh.tint.a};
    // Comes after the tint, so the override's colour shows untinted, while the alpha worked out so
    // far is kept.
    if (const Renderer* flash = OverridingRenderer(object))
    {
        const Color& c = flash->DrawnMaterial().color;
        base = {c.r, c.g, c.b, base.a};
    }
    return base;
}

Shape OutlineOf(const MeshRenderer& mesh)
{
    const Transform& t = mesh.Owner().GetTransform();
    const Vector3 lossy = t.LossyScale();
    const Quaternion turn = t.Rotation();
    const Vector3 s = Vector3::Scale(lossy, mesh.size);
    // A mirrored object has a negative scale, but a radius or half extent must not be negative.
    // The centre below uses the signed scale, so the offset is mirrored with the object.
    const Vector3 a{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    const Vector3 centre = t.Position() + turn * Vector3::Scale(lossy, mesh.offset);
    switch (mesh.mesh)
    {
    case MeshShape::Sphere:
        return Shape::MakeSphere(centre, 0.5f * std::max({a.x, a.y, a.z}));
    case MeshShape::Capsule:
    {
        // Diameter 1 and height 2 before the scale.
        const float radius = 0.5f * std::max(a.x, a.z);
        // From the centre to the middle of an end cap. With a = (1, 2, 1) the radius is 0.5 and
        // this length 1.5, so the whole capsule is 2 * (1.5 + 0.5) = 4 high. When a.y is no more
        // than the radius, both ends meet and a sphere is left.
        const Vector3 half = turn * Vector3{0.0f, std::max(a.y - radius, 0.0f), 0.0f};
        return Shape::MakeCapsule(centre - half, centre + half, radius);
    }
    default:
    {
        const Vector3 h = MeshLibrary::Instance().HalfExtents(mesh.MeshId());
        return Shape::MakeBox(centre,
                              {std::max(a.x * h.x, PlaneHalfThickness),
                               std::max(a.y * h.y, PlaneHalfThickness),
                               std::max(a.z * h.z, PlaneHalfThickness)},
                              turn);
    }
    }
}
} // namespace Engine::MeshSurface
