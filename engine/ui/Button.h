#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine
{
class Graphic;

// A clickable element. A click calls the OnClick listeners only while the button is interactable:
// its own flag and every canvas group above. With colorTransition the target graphic is tinted
// with the colour of the button's state (disabled, pressed, highlighted under the pointer, normal).
class Button : public Component,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler
{
public:
    bool interactable = true;
    bool colorTransition = true;
    // The graphic tinted by the transition; taken from the button's own object on creation when empty.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Listeners run in subscription order, inside the pointer event handling of the frame.
    Event<> OnClick;

    // The own flag and every canvas group above allow interaction.
    bool IsInteractable() const;
    // The tint of the current state (what colorTransition applies).
    Color StateColor() const;

    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void ApplyTint();

    bool _hovered = false;
    bool _pressed = false;
};
} // namespace Engine
