#pragma once

#include "core/IGameStateListener.h"
#include "engine/assets/Template.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine
{
class Transform;
}

namespace Kestrune::World
{
class Wave;

// The battle scene's wave sequencer. The game's start spawns the first wave; each later wave is spawned on
// request (the next-wave button). When the last wave is done the battle is won. Never spawns by itself
// after the first.
class WaveManager : public Engine::Component, public Loomwork::Core::IGameActionListener
{
public:
    static constexpr std::string_view NoWavesLeftLine = "No Waves Left";
    static constexpr std::string_view WinGameLine = "WIn Game ";

    // The newest wave manager; null once it is freed (it lives and dies with its scene).
    static WaveManager* Instance() { return s_instance.Get(); }
    int ExecutionOrder() const override { return -30; }

    // Where waves are cloned (world position, no rotation); editor-set.
    Engine::Ref<Engine::Transform> spawnPoint;
    // The sequence of wave templates, in order; each root carries a Wave. Editor-set.
    std::vector<Engine::Template> waves;

    // Waves spawned so far: also the index of the next wave to spawn.
    int CurrentWaveIndex() const { return _currentWaveIndex; }
    // The wave spawned last (the clone); null before the first.
    Wave* CurrentWave() const { return _currentWave.Get(); }
    const std::vector<Engine::Template>& Waves() const { return waves; }
    // Some wave has yet to be spawned.
    bool HasNextWave() const { return _currentWaveIndex < static_cast<int>(waves.size()); }
    // Spawns the next wave, or wins the game when none is left.
    void SpawnNextWave();

    // A wave is being spawned; carries its 0-based index (raised before OnWaveStarted).
    Engine::Event<int> OnWaveIndexChanged;
    // The current wave is done; carries it.
    Engine::Event<Wave&> OnWaveCompleted;
    // A wave was spawned; carries the clone.
    Engine::Event<Wave&> OnWaveStarted;

    // StartGame spawns the first wave; every other action is ignored.
    void OnGameAction(Loomwork::Core::GameAction action) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleWaveDone(Wave& wave);
    static void Win();

    static inline Engine::Ref<WaveManager> s_instance;
    int _currentWaveIndex = 0;
    Engine::Ref<Wave> _currentWave;
    std::uint64_t _waveDoneSubscription = 0;
};
} // namespace Kestrune::World
