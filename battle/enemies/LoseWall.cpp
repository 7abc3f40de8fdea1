/*
 * Turns the entry of an enemy's collider into a lost game by way of LevelManager.
 */
#include "battle/enemies/LoseWall.h"

#include "battle/enemies/LevelManager.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

namespace Kestrune::World
{
namespace
{
const auto registration = Engine::ComponentType<LoseWall>("LoseWall");
} // namespace

void LoseWall::OnTriggerEntered(Engine::Collider& other)
{
    // The tag is read from the collider's own object, so a collider on a child object needs the
    // tag there.
    if (!other.Owner().CompareTag(EnemyTag)) return;
    if (auto* level = Kestrune::Core::LevelManager::Instance())
        level->LoseGame();
    else
        Engine::Log::Warning("LoseWall: the scene has no LevelManager; the game is not lost");
}
} // namespace Kestrune::World
