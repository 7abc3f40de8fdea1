/*
 * Combines the canvas groups on an object and its ancestors into one alpha and two yes-or-no
 * permissions. The static queries share a helper that walks up the parent chain, skipping groups
 * that are disabled or about to be destroyed. Nothing is cached, so a changed field counts at the
 * next call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiKinds.h"

#include <algorithm>

namespace Engine
{
namespace
{
const auto registration = ComponentType<CanvasGroup>("CanvasGroup")
                              .Field("alpha", &CanvasGroup::alpha)
                              .Field("interactable", &CanvasGroup::interactable)
                              .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);

// Calls f on every enabled group on `object` and its ancestors until f returns false.
template <class F> void ForEachGroup(const SceneObject& object, F&& f)
{
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (const auto* g = UiKinds::As<CanvasGroup>(*c); g && g->Enabled() && !g->IsDestroyRequested())
                if (!f(*g)) return;
}
} // namespace

float CanvasGroup::EffectiveAlpha(const SceneObject& object)
{
    // Alphas of 0.5 and 3 give 0.5 * 1 = 0.5, because each factor is limited before it is
    // multiplied in.
    float a = 1.0f;
    ForEachGroup(object,
                 [&a](const CanvasGroup& g)
                 {
                     // NaN counts as transparent.
                     a *= g.alpha > 0.0f ? std::min(g.alpha, 1.0f) : 0.0f;
                     return true;
                 });
    return a;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object)
{
    bool allowed = true;
    // The assignment is also the lambda's result, so the walk stops at the first group that
    // refuses.
    ForEachGroup(object, [&allowed](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object)
{
    bool allowed = true;
    ForEachGroup(object, [&allowed](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
    return allowed;
}
} // namespace Engine
