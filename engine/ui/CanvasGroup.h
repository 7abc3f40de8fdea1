#pragma once

#include "engine/scene/Component.h"

namespace Engine
{
class SceneObject;

// Settings shared by an element and everything below it. Groups multiply down the hierarchy: an
// element's alpha is the product of the alphas of every enabled group on it and above it; it is
// interactable only if every such group is, and receives pointer hits only if every such group
// blocks raycasts.
class CanvasGroup : public Component
{
public:
    // 0 transparent to 1 opaque; values outside are clamped when multiplied.
    float alpha = 1.0f;
    // Controls below accept input (buttons click, sliders move).
    bool interactable = true;
    // Elements below can be hit by the pointer.
    bool blocksRaycasts = true;

    // Product of the group alphas on `object` and its ancestors (1 with no group).
    static float EffectiveAlpha(const SceneObject& object);
    // Every group on `object` and its ancestors is interactable.
    static bool AllowsInteraction(const SceneObject& object);
    // Every group on `object` and its ancestors blocks raycasts.
    static bool AllowsRaycasts(const SceneObject& object);
};
} // namespace Engine
