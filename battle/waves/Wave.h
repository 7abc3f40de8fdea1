#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Kestrune::World
{
class Enemy;

// One cloned wave: the root of a wave template whose descendants are enemies placed in their lanes. At
// creation it collects its active enemies, switches their colliders off and rises from y = -2 to y = 0
// over RiseDuration scaled seconds (x and z stay where it was placed), then switches the colliders on.
// It is done, once, when the last collected enemy dies; a wave without enemies is never done.
class Wave : public Engine::Component
{
public:
    // Information line written when a wave is done.
    static constexpr std::string_view WaveDoneLine = "Wave done";
    // World y the wave starts at, and seconds it takes to reach y = 0.
    static constexpr float RiseFrom = -2.0f;
    static constexpr float RiseDuration = 0.5f;

    // The wave's enemies: replaced at creation by the active enemies below the wave, in hierarchy order.
    std::vector<Engine::Ref<Enemy>> enemiesInWave;

    // Class-wide notice that a wave is done.
    static inline Engine::Event<Wave&> OnAnyWaveDone;
    // This wave is done; raised after OnAnyWaveDone.
    Engine::Event<> OnWaveDone;

    // The enemies not yet dead, in enemiesInWave order.
    const std::vector<Engine::Ref<Enemy>>& AllAliveEnemies() const { return _allAliveEnemies; }
    // The last collected enemy has died.
    bool IsDone() const { return _isDone; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnEnemyDie(Enemy& enemy);

    std::vector<Engine::Ref<Enemy>> _allAliveEnemies;
    std::uint64_t _dieSubscription = 0;
    bool _isDone = false;
};
} // namespace Kestrune::World
