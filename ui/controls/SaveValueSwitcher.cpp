/*
 * Keeps a switch and a stored bool equal. SetValue writes the setting first; while the component
 * is enabled, the setting's change event leads to Sync, which takes over the state and animates
 * the handle. Enabling subscribes and then runs the base step, which reaches the overridden Setup
 * and from there a forced SetValue with the stored value.
 */
#include "ui/controls/SaveValueSwitcher.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

namespace Loomwork::Modules::SaveValueSystem
{
namespace
{
const auto registration = Engine::ComponentType<SaveValueSwitcher>("SaveValueSwitcher")
                              .Field("colorFadeDuration", &SaveValueSwitcher::colorFadeDuration)
                              .Field("moveDuration", &SaveValueSwitcher::moveDuration)
                              .Field("moveEase", &SaveValueSwitcher::moveEase)
                              .Field("posOffSet", &SaveValueSwitcher::posOffSet)
                              .Field("onColor", &SaveValueSwitcher::onColor)
                              .Field("offColor", &SaveValueSwitcher::offColor)
                              .Field("container", &SaveValueSwitcher::container)
                              .Field("handle", &SaveValueSwitcher::handle)
                              .Field("initValue", &SaveValueSwitcher::initValue)
                              .Field("clickSound", &SaveValueSwitcher::clickSound)
                              .Field("saveValueBool", &SaveValueSwitcher::saveValueBool);
} // namespace

void SaveValueSwitcher::OnEnable()
{
    if (saveValueBool)
    {
        // Remembered apart from the public pointer, so OnDisable unsubscribes from the setting
        // actually followed even if saveValueBool was reassigned in between.
        _followed = saveValueBool;
        // The handler captures a bare this, so the subscription must not outlive the component;
        // OnDisable ends it.
        _syncId = saveValueBool->OnValueChanged.Subscribe([this](bool value) { Sync(value); });
    }
    else
    {
        Engine::Log::Warning("SaveValueSwitcher on '" + Owner().Name() +
                             "' has no setting; it keeps nothing");
    }
    Switcher::OnEnable();
}

void SaveValueSwitcher::OnDisable()
{
    if (SaveValueBool* setting = _followed.Get()) setting->OnValueChanged.Unsubscribe(_syncId);
    _followed.Reset();
    _syncId = 0;
}

void SaveValueSwitcher::Setup(bool value)
{
    SetValue(saveValueBool ? saveValueBool->CurrentValue() : value, true);
}

void SaveValueSwitcher::SetValue(bool newValue, bool force)
{
    if (!saveValueBool)
    {
        Switcher::SetValue(newValue, force);
        return;
    }
    if (!force && newValue == IsOn()) return;
    // The setting's notification reaches Sync first, so the switch's own event fires once.
    saveValueBool->SetValue(newValue);
    // When Sync has already stored the value, SetIsOn sees no difference and returns without a
    // second event. It does the work when no notification came, as when the component is disabled
    // and not subscribed.
    SetIsOn(newValue);
    UpdateUI(force);
}

void SaveValueSwitcher::Sync(bool /*value*/)
{
    // Reads the setting rather than the argument, so if another listener changed it again during
    // the notification, the switch takes the latest value.
    if (SaveValueBool* setting = _followed.Get()) SetIsOn(setting->CurrentValue());
    UpdateUI(false);
}
} // namespace Loomwork::Modules::SaveValueSystem
