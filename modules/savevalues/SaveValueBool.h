#pragma once

#include "engine/core/Event.h"
#include "modules/savevalues/BaseSaveValue.h"

#include <string_view>

namespace Loomwork::Modules::SaveValueSystem
{
// An on/off setting stored under "SaveItemKeyBool" + itemID. Every Setup, SetValue and Toggle
// announces the value, changed or not.
class SaveValueBool : public BaseSaveValue
{
public:
    static constexpr std::string_view SaveItemKeyBool = "SaveItemKeyBool";

    // Value when nothing is stored.
    bool initValue = true;

    // The value, at setup and at every set or toggle.
    Engine::Event<bool> OnValueChanged;

    bool CurrentValue() const { return _currentValue; }

    void Setup() override;
    void Save() override;
    // Stores, announces and flags for saving, also when `value` is the current value.
    void SetValue(bool value);
    // Inverts the value, announces and flags for saving.
    void Toggle();

protected:
    std::string GetStoreKey() const override;

private:
    bool _hasChanged = false;
    bool _currentValue = false;
};
} // namespace Loomwork::Modules::SaveValueSystem
