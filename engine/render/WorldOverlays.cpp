/*
 * Collects world labels and panels as flat paint, then hands it over sorted from far to near.
 * Build projects each anchor, writes the items into _scratch in scene order and records each label
 * or panel as a Group, a slice of that list. Panel walks a panel's hierarchy recursively and adds
 * its images and texts to the same list. Sorting moves only the groups, so the items inside a
 * panel keep their order.
 */
#include "engine/render/WorldOverlays.h"

#include "engine/render/SceneDrawList.h"
#include "engine/render/ViewProjector.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKinds.h"
#include "engine/ui/UiSpace.h"
#include "engine/ui/WorldText.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
constexpr int MaxDepth = 512;

// How far outside the screen an anchor may lie and still be painted (a long label reaching in), in
// screen sizes.
constexpr float ScreenMargin = 1.0f;

// With a margin of 1 and a screen 800 wide, x may run from -800 to 1600.
bool NearScreen(const ViewProjector& view, float x, float y)
{
    const Vector2 s = view.ScreenSize();
    return x >= -s.x * ScreenMargin && x <= s.x * (1.0f + ScreenMargin) && y >= -s.y * ScreenMargin &&
           y <= s.y * (1.0f + ScreenMargin);
}

// The inherited alpha scales only the opacity; the colour channels take just the graphic's own
// tint.
Color Tinted(const Graphic& g, float alpha)
{
    const Color t = g.Tint();
    return {g.color.r * t.r, g.color.g * t.g, g.color.b * t.b, g.color.a * t.a * alpha};
}
} // namespace

void WorldOverlays::Build(const SceneDrawList& scene, const ViewProjector& view, PaintList& out)
{
    // Both are emptied together, since a group's first is a position in _scratch.
    _scratch.Clear();
    _groups.clear();
    std::uint32_t order = 0;
    for (const WorldText* label : scene.Texts())
    {
        const Vector3 v = view.ToView(label->WorldPosition());
        // Tested before ToScreen, which divides by the depth for a perspective camera.
        if (!view.InDepthRange(v.z)) continue;
        const Vector2 at = view.ToScreen(v);
        if (!NearScreen(view, at.x, at.y)) continue;
        const std::uint32_t first = static_cast<std::uint32_t>(_scratch.Size());
        // The rectangle has no size: it is a point that the alignment places the text around. An
        // em height of 0.5 units at 40 pixels per unit gives 20 pixels.
        _scratch.AddText(label->text, {at.x, at.y, 0.0f, 0.0f}, label->color,
                         label->WorldEmHeight() * view.PixelsPerUnit(v.z), label->alignment);
        if (_scratch.Size() > first) _groups.push_back({v.z, order++, first, 1});
    }
    for (const SceneObject* root : scene.Panels())
    {
        const RectTransform* rect = UiKinds::Find<RectTransform>(*root);
        if (!rect) continue;
        const Transform& t = root->GetTransform();
        const Vector3 v = view.ToView(t.Position());
        if (!view.InDepthRange(v.z)) continue;
        const Vector2 at = view.ToScreen(v);
        if (!NearScreen(view, at.x, at.y)) continue;

        UiSpace space;
        space.rect = rect->LocalRect({});
        const float ppu = view.PixelsPerUnit(v.z);
        const Vector3 s = t.LossyScale();
        // Ties the pivot in canvas units to its place on the screen. A rect from x = -50, 100
        // wide, with pivot 0.5 has its pivot at 0. The absolute scales keep a mirrored root from
        // giving negative sizes.
        const Mapping map{at.x,
                          at.y,
                          space.rect.x + rect->pivot.x * space.rect.width,
                          space.rect.y + rect->pivot.y * space.rect.height,
                          ppu * std::fabs(s.x),
                          ppu * std::fabs(s.y)};
        const std::uint32_t first = static_cast<std::uint32_t>(_scratch.Size());
        Panel(*root, space, map, 1.0f, 0);
        const std::uint32_t count = static_cast<std::uint32_t>(_scratch.Size()) - first;
        // A panel that painted nothing leaves no group.
        if (count > 0) _groups.push_back({v.z, order++, first, count});
    }
    // std::sort does not keep equal elements in place, so order settles ties: at one depth, labels
    // come before panels, each in scene order.
    std::sort(_groups.begin(), _groups.end(),
              [](const Group& a, const Group& b)
              { return a.depth != b.depth ? a.depth > b.depth : a.order < b.order; });
    for (const Group& g : _groups)
        out.Append(_scratch, g.first, g.count);
}

void WorldOverlays::Panel(const SceneObject& object, const UiSpace& parent, const Mapping& map, float alpha,
                          int depth)
{
    // Returning here leaves out the whole subtree, and the depth limit bounds the recursion.
    if (!object.ActiveInHierarchy() || object.IsDestroyRequested() || depth > MaxDepth) return;
    // alpha is this call's own copy, so what it holds afterwards reaches this object's graphics
    // and children, not its siblings. An object without a RectTransform passes its parent's space
    // on to its children.
    const RectTransform* rect = UiKinds::ReadElement(object, alpha);
    // The root's space was made by the caller; its own scale is part of the world scale.
    const UiSpace space = depth > 0 && rect ? UiSpace::OfChild(parent, *rect) : parent;
    const UiRect r = space.ScreenRect();
    // With the pivot drawn at 400, unitX 0 and scaleX 2, a rect from -50, 100 wide, is drawn from
    // 300, 200 wide.
    const UiRect drawn{map.pivotX + (r.x - map.unitX) * map.scaleX,
                       map.pivotY + (r.y - map.unitY) * map.scaleY, r.width * map.scaleX,
                       r.height * map.scaleY};
    for (const auto& c : object.Components())
    {
        const std::uint32_t roles = UiKinds::Of(*c);
        if (!(roles & (UiKinds::ImageBit | UiKinds::TextBit)) || !c->IsActiveAndEnabled() ||
            c->IsDestroyRequested())
            continue;
        // The role bits decide the cast below; a component with both bits is painted as an image
        // only.
        if (roles & UiKinds::ImageBit)
        {
            const auto& image = static_cast<const Image&>(*c);
            _scratch.AddImage(image.spriteName, drawn, Tinted(image, alpha));
        }
        else
        {
            const auto& text = static_cast<const Text&>(*c);
            _scratch.AddText(text.text, drawn, Tinted(text, alpha),
                             static_cast<float>(text.fontSize) * space.scale.y * map.scaleY, text.alignment);
        }
    }
    // Children come after the object's own graphics, so they are painted over them.
    for (const auto& child : object.Children())
        Panel(*child, space, map, alpha, depth + 1);
}
} // namespace Engine
