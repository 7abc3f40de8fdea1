#pragma once

#include "engine/core/Event.h"
#include "modules/savevalues/BaseSaveValue.h"

#include <string_view>

namespace Loomwork::Modules::SaveValueSystem
{
// A setting with a range (a volume), stored under "SaveItemKeyFloat" + itemID. Values are clamped:
// below minValue (or not a number) gives minValue, else above maxValue gives maxValue; the bounds
// are not compared with each other. Every Setup and SetValue announces the value.
class SaveValueFloat : public BaseSaveValue
{
public:
    static constexpr std::string_view SaveItemKeyFloat = "SaveItemKeyFloat";

    float minValue = 0.0f;
    float maxValue = 1.0f;
    // Value when nothing is stored (clamped like any other).
    float initValue = 1.0f;

    // The clamped value, at setup and at every set.
    Engine::Event<float> OnValueChanged;

    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    float CurrentValue() const { return _currentValue; }

    void Setup() override;
    void Save() override;
    // Clamps, stores, announces and flags for saving, also when the value is unchanged.
    void SetValue(float value);

protected:
    std::string GetStoreKey() const override;

private:
    float Clamp(float value) const;

    bool _hasChanged = false;
    float _currentValue = 0.0f;
};
} // namespace Loomwork::Modules::SaveValueSystem
