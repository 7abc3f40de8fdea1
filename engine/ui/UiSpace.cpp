#include "engine/ui/UiSpace.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKinds.h"

#include <array>
#include <cstddef>

namespace Engine
{
namespace
{
// Deeper chains are treated as if they ended there; scene files are far shallower.
constexpr int MaxDepth = 512;

// One object of the chain from an element up: the roles that place it. No initialisers, so a chain
// of them costs nothing until filled.
struct ChainLink
{
    const Canvas* canvas;
    const RectTransform* rect;
};

ChainLink LinkOf(const SceneObject& object)
{
    ChainLink link{nullptr, nullptr};
    for (const auto& c : object.Components())
    {
        const std::uint32_t roles = UiKinds::Of(*c);
        if (!roles || c->IsDestroyRequested()) continue;
        if (!link.canvas && (roles & UiKinds::CanvasBit) && c->Enabled())
            link.canvas = static_cast<const Canvas*>(c.get());
        if (!link.rect && (roles & UiKinds::RectBit)) link.rect = static_cast<const RectTransform*>(c.get());
    }
    return link;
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
    // The chain from the object up to its root (at most MaxDepth parents). The topmost enabled canvas
    // starts the space and nothing above it counts; without one the screen starts it at the root. Each
    // rectangle below the start then places its object in its parent's space.
    std::array<ChainLink, MaxDepth + 1> chain;
    std::size_t count = 0;
    std::size_t start = 0; // one past the link that starts the space: the chain's end when none does
    bool fromCanvas = false;
    for (const SceneObject* o = &object; o && count < chain.size(); o = o->Parent())
    {
        chain[count] = LinkOf(*o);
        ++count;
        if (chain[count - 1].canvas)
        {
            start = count;
            fromCanvas = true;
        }
    }
    UiSpace space;
    std::size_t i = count;
    if (fromCanvas)
    {
        i = start - 1;
        space = OfRootCanvas(*chain[i].canvas);
    }
    else
    {
        space = Screen();
    }
    while (i-- > 0)
        if (const RectTransform* rect = chain[i].rect) space = OfChild(space, *rect);
    return space;
}
} // namespace Engine
