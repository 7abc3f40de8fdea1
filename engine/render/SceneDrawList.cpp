#include "engine/render/SceneDrawList.h"

#include "engine/animation/Renderer.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiKinds.h"
#include "engine/ui/WorldText.h"

#include <array>
#include <cmath>

namespace Engine
{
namespace
{
// Deeper hierarchies are cut there; scene files are far shallower.
constexpr int MaxDepth = 512;

bool Live(const Component& c)
{
    return c.IsActiveAndEnabled() && !c.IsDestroyRequested();
}

bool HasRect(const SceneObject& object)
{
    for (const auto& c : object.Components())
        if (UiKinds::Of(*c) & UiKinds::RectBit) return true;
    return false;
}
} // namespace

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
    if (!object.ActiveInHierarchy() || object.IsDestroyRequested() || depth > MaxDepth) return;

    const Renderer* renderer = nullptr;
    bool hasRect = false;
    bool hasCollider = false;
    for (const auto& c : object.Components())
    {
        const std::uint32_t roles = UiKinds::Of(*c);
        if (roles & UiKinds::CanvasBit) return;
        if (roles & UiKinds::RectBit) hasRect = true;
        if (!renderer)
            if (const auto* r = dynamic_cast<const Renderer*>(c.get()); r && Live(*r)) renderer = r;
    }
    if (hasRect)
    {
        // The parent placed this element already when it has a rectangle too.
        if (!object.Parent() || !HasRect(*object.Parent())) _panels.push_back(&object);
        return;
    }

    bool shaped = false;
    for (const auto& c : object.Components())
    {
        if (const auto* collider = dynamic_cast<const Collider*>(c.get()))
        {
            if (!Live(*collider)) continue;
            hasCollider = true;
            const Renderer* look = renderer ? renderer : parentRenderer;
            if (!look && collider->isTrigger) continue;
            const Shape shape = collider->ComputeWorldShape();
            if (!shape.IsValid()) continue;
            _shapes.push_back({shape, look ? look->DrawnMaterial().color : SolidColor(object.Layer())});
            shaped = true;
        }
        else if (const auto* text = dynamic_cast<const WorldText*>(c.get()); text && Live(*text))
        {
            _texts.push_back(text);
        }
    }
    if (renderer && !hasCollider && !parentShaped)
    {
        const Transform& t = object.GetTransform();
        const Vector3 s = t.LossyScale();
        const float h = MarkerEdge * 0.5f;
        const Shape box = Shape::MakeBox(
            t.Position(), {std::fabs(s.x) * h, std::fabs(s.y) * h, std::fabs(s.z) * h}, t.Rotation());
        if (box.IsValid()) _shapes.push_back({box, renderer->DrawnMaterial().color});
    }
    for (const auto& child : object.Children())
        Visit(*child, renderer, shaped, depth + 1);
}
} // namespace Engine
