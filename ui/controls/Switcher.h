#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"

namespace Loomwork::UI
{
// An on/off switch: a handle that slides inside a container and changes colour, toggled by a tap
// (with the interface click when clickSound) or by dragging across it (a drag further than half the
// container's width to the right turns it on, to the left off; no sound). On creation it measures
// the container and the handle: the handle rests at anchored x = +(container / 2 - handle / 2 -
// posOffSet) when on and at minus that when off; its y is never changed. The geometry is not measured
// again. Each time it is enabled it snaps, without animation, to initValue.
//
// Choice: the handle's colour and movement tweens run on real time, like every interface animation,
// so a switch in the pause panel moves while the game is paused.
class Switcher : public Engine::Component, public Engine::IPointerClickHandler, public Engine::IDragHandler
{
public:
    // Seconds of the handle's colour tween (meant for 0 to 1).
    float colorFadeDuration = 0.3f;
    // Seconds of the handle's movement tween (meant for 0 to 1).
    float moveDuration = 0.3f;
    Engine::Ease moveEase = Engine::Ease::OutBack;
    // Inset of the handle from the container's edge, interface units.
    float posOffSet = 20.0f;
    Engine::Color onColor{0.0f, 1.0f, 0.0f, 1.0f};
    Engine::Color offColor{1.0f, 0.0f, 0.0f, 1.0f};
    // The track; only its width is used.
    Engine::Ref<Engine::Image> container;
    // The moving, coloured handle.
    Engine::Ref<Engine::Image> handle;
    // The state applied each time the switch is enabled.
    bool initValue = true;
    // Play the interface click on a toggle.
    bool clickSound = true;

    // The new state, whenever it changes.
    Engine::Event<bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    // Stores a different state and fires OnValueChanged, without moving the handle.
    void SetIsOn(bool value);
    // Horizontal distance of the handle's resting places from the container's centre, interface units.
    float HandlePosition() const { return _handlePos; }

    // Flips the state with animation, then plays the click when clickSound.
    virtual void Toggle();
    // Sets the state: an unchanged state is ignored unless forced; forced, the look is set at once.
    virtual void SetValue(bool newValue, bool force = false);

    // A tap toggles.
    void OnPointerClick(const Engine::PointerEventData& data) override;
    // A drag further than half the container's width from the press sets on (right) or off (left).
    void OnDrag(const Engine::PointerEventData& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    // SetValue(value, true).
    virtual void Setup(bool value);
    // Colour and position for the state: at once when forced, else tweened (earlier tweens not killed).
    void UpdateUI(bool force = false);

private:
    bool _isOn = false;
    float _containerWidth = 0.0f;
    float _handleWidth = 0.0f;
    float _handlePos = 0.0f;
};
} // namespace Loomwork::UI
