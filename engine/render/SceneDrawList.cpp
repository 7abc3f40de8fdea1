/*
 * Walks the scene trees once per build and sorts what is visible into flat lists of coloured
 * shapes, world texts, meshes, particle emitters and panels. Each visit first scans an object's
 * components to learn its role, then adds its items, then goes down to its children, handing them
 * its renderer and whether it has been drawn. A child that only carries a renderer can change its
 * parent's shapes afterwards, in scale and colour. The lists hold plain pointers into the scenes,
 * so they must be rebuilt before use once objects may have been destroyed.
 */
#include "engine/render/SceneDrawList.h"

#include "engine/animation/Renderer.h"
#include "engine/core/Runtime.h"
#include "engine/effects/particles/ParticleEmitter.h"
#include "engine/physics/Collider.h"
#include "engine/render/DrawKinds.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiKinds.h"
#include "engine/ui/WorldText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine
{
namespace
{
// Deeper hierarchies are cut there; scene files are far shallower.
constexpr int MaxDepth = 512;

// A component queued for destruction counts as gone at once, even while it is still in its
// object's list.
bool Live(const Component& c)
{
    return c.IsActiveAndEnabled() && !c.IsDestroyRequested();
}

bool HasLiveCollider(const SceneObject& object)
{
    for (const auto& c : object.Components())
        if (const auto* collider = DrawKinds::As<Collider>(*c); collider && Live(*collider)) return true;
    return false;
}

bool Shown(const SceneObject& object)
{
    return object.ActiveInHierarchy() && !object.IsDestroyRequested();
}

// Whether a child of `object` has a live collider (which then shows `object`'s renderer).
bool ChildHasCollider(const SceneObject& object)
{
    for (const auto& child : object.Children())
        if (Shown(*child) && HasLiveCollider(*child)) return true;
    return false;
}

// Counts a rectangle even on a disabled component, unlike the collider, mesh and renderer checks,
// so switching one off doesn't turn a panel into scene geometry.
bool HasRect(const SceneObject& object)
{
    for (const auto& c : object.Components())
        if (UiKinds::Of(*c) & UiKinds::RectBit) return true;
    return false;
}

bool HasLiveMesh(const SceneObject& object)
{
    for (const auto& c : object.Components())
        if (const auto* m = DrawKinds::As<MeshRenderer>(*c); m && Live(*m)) return true;
    return false;
}

// Whether a shown child of `object` has a live MeshRenderer (which then draws `object` by meshes).
bool ChildHasMesh(const SceneObject& object)
{
    for (const auto& child : object.Children())
        if (Shown(*child) && HasLiveMesh(*child)) return true;
    return false;
}

const Renderer* LiveRenderer(const SceneObject& object)
{
    for (const auto& c : object.Components())
        if (const auto* r = DrawKinds::As<Renderer>(*c); r && Live(*r)) return r;
    return nullptr;
}
} // namespace

Color SceneDrawList::SolidColor(int layer, const Vector3& position)
{
    Color c = SolidColor(layer);
    // Adding 0.5 before the floor centres cells on whole coordinates: x = 0.6, z = 1.2 gives 1 + 1
    // = 2 and keeps the colour, x = 1.6 gives 2 + 1 = 3 and is darkened. The absolute value makes
    // negative odd cells count as odd, and a position that isn't finite keeps the plain colour.
    const double cell =
        std::floor(static_cast<double>(position.x) + 0.5) + std::floor(static_cast<double>(position.z) + 0.5);
    if (std::isfinite(cell) && std::fmod(std::fabs(cell), 2.0) >= 1.0)
    {
        c.r *= CheckerShade;
        c.g *= CheckerShade;
        c.b *= CheckerShade;
    }
    return c;
}

Color SceneDrawList::SolidColor(int layer)
{
    // Muted, clearly different neighbours; the layers the board uses (6 buttons, 7 tiles, 11 safe
    // areas) fall on the warm, slate and green entries.
    static constexpr std::array<Color, 8> palette{{
        {0.62f, 0.62f, 0.66f, 1.0f}, // 0 grey
        {0.55f, 0.45f, 0.70f, 1.0f}, // 1 violet
        {0.70f, 0.48f, 0.40f, 1.0f}, // 2 clay
        {0.40f, 0.62f, 0.50f, 1.0f}, // 3 green
        {0.45f, 0.60f, 0.75f, 1.0f}, // 4 sky
        {0.75f, 0.70f, 0.45f, 1.0f}, // 5 straw
        {0.93f, 0.72f, 0.38f, 1.0f}, // 6 warm
        {0.46f, 0.52f, 0.60f, 1.0f}, // 7 slate
    }};
    return palette[static_cast<std::size_t>(layer) % palette.size()];
}

void SceneDrawList::Build(Runtime& runtime)
{
    _shapes.clear();
    _texts.clear();
    _meshes.clear();
    _emitters.clear();
    _panels.clear();
    SceneManager& scenes = runtime.Scenes();
    for (const auto& scene : scenes.LoadedScenes())
        if (scene->IsLive())
            for (const auto& root : scene->Roots())
                Visit(*root, nullptr, false, 0);
    for (const auto& root : scenes.KeptScene().Roots())
        Visit(*root, nullptr, false, 0);
}

void SceneDrawList::Visit(const SceneObject& object, const Renderer* parentRenderer, bool parentShaped,
                          int depth)
{
    // Dropping an object here drops its whole subtree, as children are reached only through this
    // call.
    if (!object.ActiveInHierarchy() || object.IsDestroyRequested() || depth > MaxDepth) return;

    bool hasRect = false;
    bool hasCollider = false;
    bool ownMesh = false;
    const Renderer* renderer = nullptr;
    // The roles are gathered in a pass of their own because a collider may stand before its
    // renderer in the component list, and a canvas must end the visit before anything has been
    // added.
    for (const auto& c : object.Components())
    {
        const std::uint32_t roles = UiKinds::Of(*c);
        if (roles & UiKinds::CanvasBit) return;
        if (roles & UiKinds::RectBit) hasRect = true;
        const std::uint32_t drawn = DrawKinds::Of(*c);
        if (const auto* r = DrawKinds::As<Renderer>(*c, drawn); r && !renderer && Live(*r)) renderer = r;
        if (const auto* m = DrawKinds::As<MeshRenderer>(*c, drawn); m && Live(*m)) ownMesh = true;
    }
    if (hasRect)
    {
        // The parent placed this element already when it has a rectangle too.
        if (!object.Parent() || !HasRect(*object.Parent())) _panels.push_back(&object);
        return;
    }

    bool shaped = false;
    const std::size_t firstShape = _shapes.size();
    const bool meshDrawn = ownMesh || ChildHasMesh(object);
    for (const auto& c : object.Components())
    {
        const std::uint32_t roles = DrawKinds::Of(*c);
        if (const auto* collider = DrawKinds::As<Collider>(*c, roles))
        {
            if (!Live(*collider)) continue;
            // Set before the checks below, so a collider whose shape turns out invalid still keeps
            // the marker box from appearing.
            hasCollider = true;
            if (meshDrawn) continue;
            // The parent's renderer reaches one level only: a child is handed this object's own
            // renderer, even when that is null.
            const Renderer* look = renderer ? renderer : parentRenderer;
            if (!look && collider->isTrigger) continue;
            const Shape shape = collider->ComputeWorldShape();
            if (!shape.IsValid()) continue;
            _shapes.push_back(
                {shape, look ? look->DrawnMaterial().color : SolidColor(object.Layer(), shape.center)});
            shaped = true;
        }
        else if (const auto* text = DrawKinds::As<WorldText>(*c, roles); text && Live(*text))
        {
            _texts.push_back(text);
        }
        else if (const auto* mesh = DrawKinds::As<MeshRenderer>(*c, roles); mesh && Live(*mesh))
        {
            _meshes.push_back(mesh);
        }
        else if (const auto* emitter = DrawKinds::As<ParticleEmitter>(*c, roles); emitter && Live(*emitter))
        {
            _emitters.push_back(emitter);
        }
    }
    // Has to run before the children are visited, because it changes every shape from firstShape
    // to the end of the list.
    if (shaped) ApplyLookPart(object, firstShape);
    if (renderer && !meshDrawn && !hasCollider && !parentShaped && !ChildHasCollider(object))
    {
        const Transform& t = object.GetTransform();
        const Vector3 s = t.LossyScale();
        const float h = MarkerEdge * 0.5f;
        // Half the marker edge is 0.2, so a world scale of (2, 1, -1) gives half extents of 0.4,
        // 0.2 and 0.2; the absolute values keep a mirrored scale from producing negative sizes.
        const Shape box = Shape::MakeBox(
            t.Position(), {std::fabs(s.x) * h, std::fabs(s.y) * h, std::fabs(s.z) * h}, t.Rotation());
        if (box.IsValid()) _shapes.push_back({box, renderer->DrawnMaterial().color});
    }
    for (const auto& child : object.Children())
        Visit(*child, renderer, shaped || meshDrawn, depth + 1);
}
} // namespace Engine

namespace Engine
{
void SceneDrawList::ApplyLookPart(const SceneObject& object, std::size_t firstShape)
{
    const SceneObject* part = nullptr;
    const Renderer* partLook = nullptr;
    for (const auto& child : object.Children())
    {
        // A child with a live collider is handled as a shape of its own, so it is passed over; of
        // the rest, the first with a live renderer is taken.
        if (!Shown(*child) || HasRect(*child) || HasLiveCollider(*child)) continue;
        if ((partLook = LiveRenderer(*child)))
        {
            part = child.get();
            break;
        }
    }
    if (!part) return;
    const Transform& t = part->GetTransform();
    const Vector3 s = t.LocalScale();
    const bool flashed = partLook->HasMaterialOverride();
    // The usual case, a part at rest, changes nothing.
    if (s == Vector3::One() && !flashed) return;

    const Vector3 pivot = t.Position();
    // The object's rotation, not the part's, sets the axes: with no rotation, the pivot at the
    // origin and a scale of (1.2, 0.5, 1.2), a point at (1, 1, 0) moves to (1.2, 0.5, 0).
    const Quaternion turn = object.GetTransform().Rotation();
    const Quaternion back = turn.Inverse();
    const Vector3 a{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    // Points scale about the part's position along the object's own axes.
    const auto scaled = [&](const Vector3& p)
    { return pivot + turn * Vector3::Scale(back * (p - pivot), s); };
    for (std::size_t i = firstShape; i < _shapes.size(); ++i)
    {
        Shape& shape = _shapes[i].shape;
        switch (shape.kind)
        {
        case Shape::Kind::Box:
            shape.center = scaled(shape.center);
            shape.halfExtents = Vector3::Scale(shape.halfExtents, a);
            break;
        case Shape::Kind::Sphere:
            shape.center = scaled(shape.center);
            // A sphere can't be squashed, so it takes the largest scale: (1.2, 0.5, 1.2) makes the
            // radius 1.2 times as big.
            shape.radius *= std::max({a.x, a.y, a.z});
            break;
        case Shape::Kind::Capsule:
        {
            // The radius takes the larger scale across the capsule's axis.
            const Vector3 along = back * (shape.segmentB - shape.segmentA);
            const float ax = std::fabs(along.x);
            const float ay = std::fabs(along.y);
            const float az = std::fabs(along.z);
            // For a capsule standing along y, ay is the largest, so the radius takes the larger of
            // the x and z scales and the y scale only moves the ends.
            const float across = ax >= ay && ax >= az ? std::max(a.y, a.z)
                                                      : (ay >= az ? std::max(a.x, a.z) : std::max(a.x, a.y));
            shape.segmentA = scaled(shape.segmentA);
            shape.segmentB = scaled(shape.segmentB);
            shape.center = (shape.segmentA + shape.segmentB) * 0.5f;
            shape.radius *= across;
            break;
        }
        }
        if (flashed) _shapes[i].color = partLook->DrawnMaterial().color;
    }
}
} // namespace Engine
