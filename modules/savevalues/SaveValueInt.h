#pragma once

#include "engine/core/Event.h"
#include "modules/savevalues/BaseSaveValue.h"

#include <string_view>

namespace Loomwork::Modules::SaveValueSystem
{
// A whole-number setting with a range (a counter), stored under "SaveItemKeyInt" + itemID. Values
// are clamped: below min gives min, else above max gives max; the bounds are not compared with each
// other. Every Setup and SetValue announces the value.
class SaveValueInt : public BaseSaveValue
{
public:
    static constexpr std::string_view SaveItemKeyInt = "SaveItemKeyInt";

    int min = 0;
    int max = 10;
    // Value when nothing is stored (clamped like any other).
    int startValue = 5;

    // The clamped value, at setup and at every set.
    Engine::Event<int> OnValueChanged;

    int CurrentValue() const { return _currentValue; }

    void Setup() override;
    void Save() override;
    // Clamps, stores, announces and flags for saving, also when the value is unchanged.
    void SetValue(int value);

protected:
    std::string GetStoreKey() const override;

private:
    int Clamp(int value) const;

    bool _hasChanged = false;
    int _currentValue = 0;
};
} // namespace Loomwork::Modules::SaveValueSystem
