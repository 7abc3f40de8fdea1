/*
 * Spawns waves one by one from templates and ends the battle with a win. SpawnNextWave clones the
 * entry at the index, makes it the current wave, raises the events and then advances the index. A
 * finished wave comes back through the class-wide done event to HandleWaveDone, which uses the
 * same index to tell whether it was the last.
 */
#include "battle/waves/WaveManager.h"

#include "battle/enemies/LevelManager.h"
#include "battle/waves/Wave.h"
#include "core/GameStateEvent.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Kestrune::World
{
namespace
{
const auto registration = Engine::ComponentType<WaveManager>("WaveManager")
                              .Field("spawnPoint", &WaveManager::spawnPoint)
                              .Field("waves", &WaveManager::waves);
} // namespace

void WaveManager::OnCreate()
{
    s_instance = this;
}

void WaveManager::OnEnable()
{
    _waveDoneSubscription = Wave::OnAnyWaveDone.Subscribe([this](Wave& wave) { HandleWaveDone(wave); });
    Loomwork::Core::GameActionEvent::AddListener(this);
}

void WaveManager::OnDisable()
{
    Wave::OnAnyWaveDone.Unsubscribe(_waveDoneSubscription);
    _waveDoneSubscription = 0;
    Loomwork::Core::GameActionEvent::RemoveListener(this);
}

void WaveManager::OnGameAction(Loomwork::Core::GameAction action)
{
    if (action == Loomwork::Core::GameAction::StartGame) SpawnNextWave();
}

void WaveManager::Win()
{
    Engine::Log::Info(WinGameLine);
    if (auto* level = Kestrune::Core::LevelManager::Instance())
        level->WinGame();
    else
        Engine::Log::Warning("WaveManager: the scene has no LevelManager; the game is not won");
}

void WaveManager::SpawnNextWave()
{
    if (!HasNextWave())
    {
        Engine::Log::Info(NoWavesLeftLine);
        Win();
        return;
    }
    const Engine::Template& entry = waves[static_cast<std::size_t>(_currentWaveIndex)];
    // This return and the one for a missing Wave leave the index alone, so the next request tries
    // the same entry again.
    if (!spawnPoint || !entry.IsSet())
    {
        Engine::Log::Warning("WaveManager: wave " + std::to_string(_currentWaveIndex) +
                             " has no template or the manager no spawn point; nothing is spawned");
        return;
    }
    Engine::SceneObject* clone = entry.Clone(spawnPoint->Position(), Engine::Quaternion::Identity());
    Wave* wave = clone ? clone->GetComponent<Wave>() : nullptr;
    if (!wave)
    {
        Engine::Log::Warning("WaveManager: the template '" + entry.Path() + "' has no Wave on its root");
        return;
    }
    // Set before the events, so listeners can read the new clone from CurrentWave. The index
    // advances only after them: while the first wave is announced CurrentWaveIndex is still 0, and
    // HasNextWave still counts the wave being announced.
    _currentWave = wave;
    OnWaveIndexChanged.Invoke(_currentWaveIndex);
    OnWaveStarted.Invoke(*wave);
    ++_currentWaveIndex;
}

void WaveManager::HandleWaveDone(Wave& wave)
{
    // A wave that finishes after a newer one was spawned is ignored: it neither raises
    // OnWaveCompleted nor wins.
    if (&wave != _currentWave.Get()) return;
    OnWaveCompleted.Invoke(wave);
    // With three waves the index is 3 once the third is spawned, so its completion finds no next
    // wave and wins.
    if (!HasNextWave()) Win();
}
} // namespace Kestrune::World
