#include "engine/ui/UiSpace.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKinds.h"

namespace Engine
{
namespace
{
// Deeper chains are treated as if they ended there; scene files are far shallower.
constexpr int MaxDepth = 512;

UiSpace OfDepth(const SceneObject& object, int depth)
{
    const UiSpace parent =
        object.Parent() && depth < MaxDepth ? OfDepth(*object.Parent(), depth + 1) : UiSpace::Screen();
    const Canvas* canvas = nullptr;
    const RectTransform* rect = nullptr;
    for (const auto& c : object.Components())
    {
        const std::uint32_t roles = UiKinds::Of(*c);
        if (!roles || c->IsDestroyRequested()) continue;
        if (!canvas && (roles & UiKinds::CanvasBit) && c->Enabled())
            canvas = static_cast<const Canvas*>(c.get());
        if (!rect && (roles & UiKinds::RectBit)) rect = static_cast<const RectTransform*>(c.get());
    }
    if (canvas && !parent.insideCanvas) return UiSpace::OfRootCanvas(*canvas);
    if (rect) return UiSpace::OfChild(parent, *rect);
    return parent;
}
} // namespace

Vector2 UiSpace::FromScreen(Vector2 screen) const
{
    return {scale.x != 0.0f ? (screen.x - offset.x) / scale.x : 0.0f,
            scale.y != 0.0f ? (screen.y - offset.y) / scale.y : 0.0f};
}

UiSpace UiSpace::Screen()
{
    UiSpace s;
    const Vector2 size = Canvas::ScreenSize();
    s.rect = {0.0f, 0.0f, size.x, size.y};
    return s;
}

UiSpace UiSpace::OfRootCanvas(const Canvas& canvas)
{
    UiSpace s;
    const float f = canvas.ScaleFactor();
    const Vector2 size = Canvas::ScreenSize();
    s.rect = {0.0f, 0.0f, size.x / f, size.y / f};
    s.scale = {f, f};
    s.insideCanvas = true;
    return s;
}

UiSpace UiSpace::OfChild(const UiSpace& parent, const RectTransform& rect)
{
    UiSpace s;
    s.rect = rect.LocalRect(parent.rect);
    s.insideCanvas = parent.insideCanvas;
    const Vector3 local = rect.GetTransform().LocalScale();
    const Vector2 pivotPoint{s.rect.x + rect.pivot.x * s.rect.width, s.rect.y + rect.pivot.y * s.rect.height};
    // The element is scaled about its own pivot, then mapped by the parent's map.
    s.scale = {parent.scale.x * local.x, parent.scale.y * local.y};
    s.offset = {parent.offset.x + parent.scale.x * (1.0f - local.x) * pivotPoint.x,
                parent.offset.y + parent.scale.y * (1.0f - local.y) * pivotPoint.y};
    return s;
}

UiSpace UiSpace::Of(const SceneObject& object)
{
    return OfDepth(object, 0);
}
} // namespace Engine
