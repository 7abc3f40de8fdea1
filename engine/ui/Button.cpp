/*
 * Tracks the pointer over a button, tints its graphic to match and passes clicks on to OnClick.
 * The pointer handlers only set or clear two flags and then call ApplyTint, which works the colour
 * out afresh from those flags and the interactable state. OnFrame repeats that step every frame.
 */
#include "engine/ui/Button.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine
{
namespace
{
const auto registration = ComponentType<Button>("Button")
                              .Field("interactable", &Button::interactable)
                              .Field("targetGraphic", &Button::targetGraphic)
                              .Field("colorTransition", &Button::colorTransition)
                              .Field("normalColor", &Button::normalColor)
                              .Field("highlightedColor", &Button::highlightedColor)
                              .Field("pressedColor", &Button::pressedColor)
                              .Field("disabledColor", &Button::disabledColor);
} // namespace

bool Button::IsInteractable() const
{
    return interactable && CanvasGroup::AllowsInteraction(Owner());
}

// The order of the tests is the priority: disabled beats pressed, and pressed beats highlighted. A
// pointer that leaves while held clears only _hovered, so the pressed colour stays until
// OnPointerUp or OnDisable.
Color Button::StateColor() const
{
    if (!IsInteractable()) return disabledColor;
    if (_pressed) return pressedColor;
    if (_hovered) return highlightedColor;
    return normalColor;
}

void Button::OnPointerEnter(const PointerEventData&)
{
    _hovered = true;
    ApplyTint();
}

void Button::OnPointerExit(const PointerEventData&)
{
    _hovered = false;
    ApplyTint();
}

void Button::OnPointerDown(const PointerEventData&)
{
    _pressed = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&)
{
    _pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&)
{
    // Only the click is gated. Hover and press are recorded even while not interactable, so the
    // right colour shows as soon as interaction is allowed again.
    if (!IsInteractable()) return;
    OnClick.Invoke();
}

void Button::OnCreate()
{
    // A graphic that is already set is kept; the lookup only fills an empty reference.
    if (!targetGraphic) targetGraphic = Owner().GetComponent<Graphic>();
}

void Button::OnEnable()
{
    ApplyTint();
}

void Button::OnDisable()
{
    // Cleared so that a button disabled while held does not come back pressed, as OnEnable tints
    // from these flags.
    _hovered = false;
    _pressed = false;
    if (Graphic* g = targetGraphic.Get()) g->SetTint(Color::White());
}

void Button::OnFrame()
{
    // The interactable flag and the groups above may change without telling the button.
    ApplyTint();
}

void Button::ApplyTint()
{
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    g->SetTint(colorTransition ? StateColor() : Color::White());
}
} // namespace Engine
