#pragma once

#include <string_view>

namespace Loomwork::Core
{
// The calls the game manager makes into the progress modules, each through the module's Instance.
// A module that was not set up is skipped with a warning naming it.
class ModuleServices
{
public:
    static void ResetAllScores();
    static void ResetCurrentGameAmount();
    static void TryPlaySound(std::string_view soundName);
    static void NextPalette();
};
} // namespace Loomwork::Core
