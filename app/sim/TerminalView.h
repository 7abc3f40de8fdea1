#pragma once

#include "app/sim/LevelRecord.h"

#include <string>

namespace Engine
{
class Runtime;
}

namespace Kestrune::App
{
// A small text picture of the battle for a terminal: a status line, the three lanes from the wave
// spawn down to the cannons (enemies by their first letter, shots as *), the board's rows of button
// values and the purchase row (the pad's price and the safe areas).
std::string DrawBattle(Engine::Runtime& runtime, const LevelRecord& soFar);
} // namespace Kestrune::App
