#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "modules/savevalues/SaveValueBool.h"
#include "ui/controls/Switcher.h"

namespace Loomwork::Modules::SaveValueSystem
{
// A switch bound to a saved on/off setting: each time it is enabled it snaps to the setting's value
// (and sets the setting to that same value, so opening its menu flags the setting for a write at the
// next save); every change of the switch sets the setting; while enabled it follows changes of the
// setting made elsewhere (another switch, code) with animation. OnValueChanged of the switch fires
// once per change. Without a setting it warns and behaves as a plain switch.
class SaveValueSwitcher : public UI::Switcher
{
public:
    // The setting shown and changed; required. Assets live for the whole run.
    SaveValueBool* saveValueBool = nullptr;

    void SetValue(bool newValue, bool force = false) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Ignores `value`: SetValue(the setting's value, true).
    void Setup(bool value) override;

private:
    void Sync(bool value);

    Engine::Ref<SaveValueBool> _followed;
    Engine::Event<bool>::Id _syncId = 0;
};
} // namespace Loomwork::Modules::SaveValueSystem
