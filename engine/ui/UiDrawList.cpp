#include "engine/ui/UiDrawList.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSpace.h"

namespace Engine
{
namespace
{
constexpr int MaxDepth = 512;

void Visit(const SceneObject& object, const UiSpace& parent, float alpha, int depth,
           std::vector<UiDrawList::Item>& out)
{
    if (!object.ActiveInHierarchy() || object.IsDestroyRequested() || depth > MaxDepth) return;
    const RectTransform* rect = nullptr;
    for (const auto& c : object.Components())
    {
        if (c->IsDestroyRequested()) continue;
        if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->Enabled())
            alpha *= g->alpha > 0.0f ? std::min(g->alpha, 1.0f) : 0.0f;
        else if (!rect)
            rect = dynamic_cast<const RectTransform*>(c.get());
    }
    const UiSpace space = depth > 0 && rect ? UiSpace::OfChild(parent, *rect) : parent;
    for (const auto& c : object.Components())
    {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (!g || !g->IsActiveAndEnabled() || g->IsDestroyRequested()) continue;
        UiDrawList::Item item;
        item.image = dynamic_cast<const Image*>(g);
        item.text = dynamic_cast<const Text*>(g);
        if (!item.image && !item.text) continue;
        item.rect = space.ScreenRect();
        const Color tint = g->Tint();
        item.color = {g->color.r * tint.r, g->color.g * tint.g, g->color.b * tint.b,
                      g->color.a * tint.a * alpha};
        out.push_back(item);
    }
    for (const auto& child : object.Children())
        Visit(*child, space, alpha, depth + 1, out);
}
} // namespace

void UiDrawList::Build(const EventSystem& events)
{
    _items.clear();
    events.CollectCanvases(_canvases);
    for (const Canvas* c : _canvases)
        Visit(c->Owner(), UiSpace::OfRootCanvas(*c), 1.0f, 0, _items);
}
} // namespace Engine
