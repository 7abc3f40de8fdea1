/*
 * Flattens the canvas trees into a paint list. Build starts one walk for each collected canvas,
 * and Visit carries the space, group alpha and mask clip down the tree, adding an object's own
 * graphics before its children so that children paint on top.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKinds.h"
#include "engine/ui/UiSpace.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
constexpr int MaxDepth = 512;

// What the masks above an element leave of the screen.
struct Clip
{
    bool clipped = false;
    UiRect rect;
};

// `alpha` and `clip` are copies, so what one object changes reaches its descendants but not its
// siblings.
void Visit(const SceneObject& object, const UiSpace& parent, float alpha, Clip clip, int depth,
           std::vector<UiDrawList::Item>& out)
{
    // Returning here drops the whole subtree, not just this object.
    if (!object.ActiveInHierarchy() || object.IsDestroyRequested() || depth > MaxDepth) return;
    // Also multiplies the object's canvas groups into `alpha`, so it has to run before the items
    // are made.
    const RectTransform* rect = UiKinds::ReadElement(object, alpha);
    // The canvas object at depth 0 already has its space; an object without a RectTransform passes
    // its parent's space on.
    const UiSpace space = depth > 0 && rect ? UiSpace::OfChild(parent, *rect) : parent;
    for (const auto& c : object.Components())
    {
        if ((UiKinds::Of(*c) & UiKinds::MaskBit) && c->IsActiveAndEnabled() && !c->IsDestroyRequested())
        {
            clip.rect = clip.clipped ? UiRect::Intersect(clip.rect, space.ScreenRect()) : space.ScreenRect();
            clip.clipped = true;
            // Masks are handled before the graphics so that component order does not matter; a
            // second mask here would add the same rectangle.
            break;
        }
    }
    for (const auto& c : object.Components())
    {
        const std::uint32_t roles = UiKinds::Of(*c);
        if (!(roles & (UiKinds::ImageBit | UiKinds::TextBit)) || !c->IsActiveAndEnabled() ||
            c->IsDestroyRequested())
            continue;
        const auto& g = static_cast<const Graphic&>(*c);
        UiDrawList::Item item;
        if (roles & UiKinds::ImageBit)
            item.image = static_cast<const Image*>(&g);
        else
            item.text = static_cast<const Text*>(&g);
        item.rect = space.ScreenRect();
        const Color tint = g.Tint();
        item.multiplier = {tint.r, tint.g, tint.b, tint.a * alpha};
        // Graphic alpha 0.8, tint alpha 0.5 and group alpha 0.5 give 0.2.
        item.color = {g.color.r * tint.r, g.color.g * tint.g, g.color.b * tint.b, g.color.a * tint.a * alpha};
        // A mirrored element has a negative scale; the item keeps only its magnitude.
        item.scale = {std::fabs(space.scale.x), std::fabs(space.scale.y)};
        item.clipped = clip.clipped;
        item.clip = clip.rect;
        out.push_back(item);
    }
    for (const auto& child : object.Children())
        Visit(*child, space, alpha, clip, depth + 1, out);
}
} // namespace

void UiDrawList::Build(const EventSystem& events)
{
    _items.clear();
    events.CollectCanvases(_canvases);
    for (const Canvas* c : _canvases)
        Visit(c->Owner(), UiSpace::OfRootCanvas(*c), 1.0f, Clip{}, 0, _items);
}
} // namespace Engine
