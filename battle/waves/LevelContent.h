#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Kestrune::World
{
class LevelCatalogue;
class Wave;
class WaveManager;

// Turns the current level of the levels service into the battle's content: at creation it gives the
// wave manager the level's waves from the catalogue, and it scales the health and reward of every
// enemy of each wave the manager spawns. Without a levels service it plays level 1; without a
// catalogue, or for a level the catalogue cannot resolve, the wave manager keeps its own waves.
class LevelContent : public Engine::Component
{
public:
    // Before the wave manager and the wave counter read the waves.
    int ExecutionOrder() const override { return -35; }

    // The manager whose waves are replaced and whose spawns are scaled; editor-set.
    Engine::Ref<WaveManager> waveManager;
    // The authored levels and the rule beyond them; editor-set.
    LevelCatalogue* catalogue = nullptr;

    // The level number played (1-based), and the factors applied to its enemies.
    int Level() const { return _level; }
    float HealthScale() const { return _healthScale; }
    float RewardScale() const { return _rewardScale; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ScaleWave(Wave& wave) const;

    int _level = 1;
    float _healthScale = 1.0f;
    float _rewardScale = 1.0f;
    std::uint64_t _waveSubscription = 0;
};
} // namespace Kestrune::World
