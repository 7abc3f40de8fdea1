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

// What the picture's signs mean, a few lines shown once before the first picture.
std::string BattleLegend();

// One level's end for people: "Level 3 won in 47 s of game time: 3 waves, 13 kills, 24 money left."
std::string PlainLevelLine(const LevelRecord& record);
// The run's end for people: "2 levels played: 1 won, 1 lost; 27 kills in 93 s of game time."
std::string PlainSummaryLine(int played, int wins, long long kills, double simSeconds);
} // namespace Kestrune::App
