#pragma once

#include <nlohmann/json.hpp>

namespace Engine
{
class Runtime;
}

namespace Kestrune::App
{
// What a player could read off the screen, as one JSON object: the scene, the game state, the
// level, the wallets, the waves, the board and the menus (the `state` scenario step prints it).
// Parts the running scenes do not have read as null or empty.
nlohmann::json ReadGameState(Engine::Runtime& runtime);

// Alive enemies of the battle (those with a living health among the enemy manager's); 0 without one.
int CountAliveEnemies();
} // namespace Kestrune::App
