#pragma once

#include "modules/savevalues/SaveValueFloat.h"
#include "ui/controls/LwSlider.h"

namespace Loomwork::Modules::SaveValueSystem
{
// A slider bound to a saved float setting (a volume): on creation the slider takes the setting's
// range; each time it is enabled it shows the setting's value; every slider change is written into
// the setting (clamped, announced, flagged for the next save). Enabling also writes the setting's own
// value back, so opening its menu flags the setting for a write at the next save.
//
// Choice: bringing the slider into the setting's range at creation never writes the setting, so a
// slider whose old value lay outside that range does not overwrite the stored value. Without a
// setting it warns and behaves as a plain slider.
class SaveValueSlider : public UI::LwSlider
{
public:
    // The setting shown and changed; required. Assets live for the whole run.
    SaveValueFloat* saveValueFloat = nullptr;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void UpdateValue(float newValue) override;

private:
    bool _takingRange = false;
};
} // namespace Loomwork::Modules::SaveValueSystem
