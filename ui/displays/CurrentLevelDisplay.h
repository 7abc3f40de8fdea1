#pragma once

#include "ui/displays/BaseDisplay.h"

#include <cstdint>

namespace Loomwork::Modules::LevelsSystem
{
// Shows a level number read from the levels service each time the display is enabled (it does not
// follow later changes; menus refresh it by opening): the current level's index, the next one
// (+1), the continuous level number, or the next continuous one. Without a levels service it warns
// when enabled and shows nothing.
class CurrentLevelDisplay : public Shared::BaseDisplay
{
public:
    // There is no member with value 2.
    enum class CurrentLevelType : std::int32_t
    {
        CurrentLevel = 0,
        NextLevel = 1,
        CurrentContinuesLevel = 3,
        NextContinuesLevel = 4
    };

    CurrentLevelType type = CurrentLevelType::CurrentLevel;

    // "LevelDisplay => <type name>".
    std::string GetDisplayName() const override;

protected:
    void OnEnable() override;
};
} // namespace Loomwork::Modules::LevelsSystem
