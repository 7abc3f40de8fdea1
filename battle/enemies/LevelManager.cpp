/*
 * Passes the battle's win and lose calls, such as the one from LoseWall, to the scene's game
 * manager, which is looked up anew for each call.
 */
#include "battle/enemies/LevelManager.h"

#include "core/GameManager.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"

namespace Kestrune::Core
{
namespace
{
const auto registration = Engine::ComponentType<LevelManager>("LevelManager");

Loomwork::Core::GameManager* Game()
{
    auto* game = Loomwork::Core::GameManager::Instance();
    if (!game) Engine::Log::Warning("LevelManager: the scene has no GameManager; the game goes on");
    return game;
}
} // namespace

void LevelManager::OnCreate()
{
    // A level manager created later takes over from this one.
    s_instance = this;
}

void LevelManager::LoseGame()
{
    if (auto* game = Game()) game->Lose();
}

void LevelManager::WinGame()
{
    if (auto* game = Game()) game->WinGame();
}
} // namespace Kestrune::Core
