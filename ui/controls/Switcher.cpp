/*
 * Holds an on/off state and shows it through the handle's colour and position. Taps and drags both
 * lead to the virtual SetValue, which stores the state through SetIsOn, where the event is raised,
 * and then lets UpdateUI draw it. OnCreate has to run before the first drawing, because the
 * handle's resting place is worked out there.
 */
#include "ui/controls/Switcher.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "modules/sound/SoundManager.h"

#include <cmath>

namespace Loomwork::UI
{
namespace
{
const auto registration = Engine::ComponentType<Switcher>("Switcher")
                              .Field("colorFadeDuration", &Switcher::colorFadeDuration)
                              .Field("moveDuration", &Switcher::moveDuration)
                              .Field("moveEase", &Switcher::moveEase)
                              .Field("posOffSet", &Switcher::posOffSet)
                              .Field("onColor", &Switcher::onColor)
                              .Field("offColor", &Switcher::offColor)
                              .Field("container", &Switcher::container)
                              .Field("handle", &Switcher::handle)
                              .Field("initValue", &Switcher::initValue)
                              .Field("clickSound", &Switcher::clickSound);

// A missing image, or one whose object has no RectTransform, measures 0.
float Width(const Engine::Image* image)
{
    const Engine::RectTransform* rect =
        image ? image->Owner().GetComponent<Engine::RectTransform>() : nullptr;
    return rect ? rect->Size().x : 0.0f;
}
} // namespace

void Switcher::OnCreate()
{
    if (!container || !handle)
        Engine::Log::Warning("Switcher on '" + Owner().Name() + "' needs a container and a handle");
    _containerWidth = Width(container.Get());
    _handleWidth = Width(handle.Get());
    // A container 200 wide, a handle 60 wide and an inset of 20 give 100 - 30 - 20 = 50, so the
    // handle rests at 50 or -50.
    _handlePos = _containerWidth * 0.5f - _handleWidth * 0.5f - posOffSet;
}

void Switcher::OnEnable()
{
    Setup(initValue);
}

void Switcher::Setup(bool value)
{
    // Forced because _isOn starts false: an unforced call with false would return before giving
    // the handle its off look.
    SetValue(value, true);
}

void Switcher::SetIsOn(bool value)
{
    if (value == _isOn) return;
    // Stored before the event, so a listener that asks IsOn gets the new state.
    _isOn = value;
    OnValueChanged.Invoke(value);
}

void Switcher::SetValue(bool newValue, bool force)
{
    if (newValue == _isOn && !force) return;
    SetIsOn(newValue);
    // Listeners have run by now. UpdateUI reads _isOn itself, so a state changed again by a
    // listener is the one drawn.
    UpdateUI(force);
}

void Switcher::Toggle()
{
    SetValue(!_isOn, false);
    if (!clickSound) return;
    if (auto* sound = Modules::SoundSystem::SoundManager::Instance())
        sound->Click();
    else
        Engine::Log::Warning("Switcher on '" + Owner().Name() +
                             "': no SoundManager was set up; no click sound");
}

void Switcher::UpdateUI(bool force)
{
    Engine::Image* h = handle.Get();
    if (!h) return;
    const Engine::Color color = _isOn ? onColor : offColor;
    const float x = _isOn ? _handlePos : -_handlePos;
    Engine::RectTransform* rect = h->Owner().GetComponent<Engine::RectTransform>();
    if (force)
    {
        h->color = color;
        if (rect) rect->anchoredPosition.x = x;
        return;
    }
    Engine::UiTweens::ColorTo(*h, color, colorFadeDuration).SetUnscaled(true);
    if (rect) Engine::UiTweens::AnchorPosXTo(*rect, x, moveDuration).SetEase(moveEase).SetUnscaled(true);
}

void Switcher::OnPointerClick(const Engine::PointerEventData&)
{
    Toggle();
}

void Switcher::OnDrag(const Engine::PointerEventData& data)
{
    const float offset = data.pressPosition.x - data.position.x;
    // A positive offset means the pointer is left of the press. With a container 200 wide, a press
    // at 300 dragged to 420 gives -120 and turns the switch on; dragged to 180 it gives 120 and
    // turns it off. Further drag events past the limit ask for the same state, which SetValue
    // ignores.
    if (std::abs(offset) > _containerWidth * 0.5f) SetValue(offset <= 0.0f, false);
}
} // namespace Loomwork::UI
