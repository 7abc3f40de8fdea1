#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace Loomwork::UI
{
// The pressed look of a button: while a finger holds it the element shrinks to pressedScale times the
// scale it had when pressed, and on release it springs back to that scale, both on real time (so it
// plays while the game is paused). A button on the same object that is not interactable shows no
// press. It only adds the press: hover grow and click punch stay ButtonAnimation's, and the press tint
// stays the button's own colour transition.
class PressedLook : public Engine::Component,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler
{
public:
    // Share of the resting scale while held.
    float pressedScale = 0.92f;
    // Seconds of the shrink.
    float pressSeconds = 0.06f;
    // Seconds of the spring back.
    float releaseSeconds = 0.15f;

    void OnPointerDown(const Engine::PointerEventData& data) override;
    void OnPointerUp(const Engine::PointerEventData& data) override;

private:
    Engine::Vector3 _restScale = Engine::Vector3::One();
    bool _held = false;
};
} // namespace Loomwork::UI
