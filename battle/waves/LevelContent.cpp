/*
 * Resolves the level once at creation, gives its waves to the wave manager and keeps its two
 * factors. Later, each started wave the manager announces goes through ScaleWave, which multiplies
 * its enemies' health and reward in place. If nothing was resolved the factors stay 1 and
 * ScaleWave changes nothing.
 */
#include "battle/waves/LevelContent.h"

#include "battle/enemies/Enemy.h"
#include "battle/health/Health.h"
#include "battle/waves/LevelCatalogue.h"
#include "battle/waves/LevelWaves.h"
#include "battle/waves/Wave.h"
#include "battle/waves/WaveManager.h"
#include "core/levels/LevelsManager.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Kestrune::World
{
namespace
{
const auto registration = Engine::ComponentType<LevelContent>("LevelContent")
                              .Field("waveManager", &LevelContent::waveManager)
                              .Field("catalogue", &LevelContent::catalogue);
} // namespace

void LevelContent::OnCreate()
{
    using Loomwork::Modules::LevelsSystem::LevelsManager;
    // Without a levels service or a current level, _level keeps its default of 1.
    if (const LevelsManager* levels = LevelsManager::Instance())
        if (const auto current = levels->GetCurrentLevel()) _level = current->LevelIndex();
    if (!catalogue || !waveManager) return;
    const LevelCatalogue::Resolved resolved = catalogue->Resolve(_level);
    // An empty wave list counts as unresolved too: handed to the manager, it would make the first
    // spawn request win the battle at once.
    if (!resolved.waves || resolved.waves->waves.empty())
    {
        Engine::Log::Warning("LevelContent: the catalogue has no waves for level " + std::to_string(_level) +
                             "; the battle keeps its own waves");
        return;
    }
    waveManager->waves = resolved.waves->waves;
    _healthScale = resolved.healthScale;
    _rewardScale = resolved.rewardScale;
}

void LevelContent::OnEnable()
{
    if (waveManager)
        _waveSubscription = waveManager->OnWaveStarted.Subscribe([this](Wave& wave) { ScaleWave(wave); });
}

void LevelContent::OnDisable()
{
    if (waveManager) waveManager->OnWaveStarted.Unsubscribe(_waveSubscription);
    _waveSubscription = 0;
}

// Must run once per wave, after Wave::OnCreate has filled enemiesInWave: the values are
// overwritten, so a second pass would multiply them again.
void LevelContent::ScaleWave(Wave& wave) const
{
    if (_healthScale == 1.0f && _rewardScale == 1.0f) return;
    for (const Engine::Ref<Enemy>& ref : wave.enemiesInWave)
    {
        Enemy* enemy = ref.Get();
        if (!enemy) continue;
        // Halves round away from zero: a reward of 5 at 1.5 is 7.5 and becomes 8.
        enemy->reward = static_cast<int>(std::lround(static_cast<float>(enemy->reward) * _rewardScale));
        // The enemy's own reference comes first; if it is empty, a Health on the same object is
        // used.
        Kestrune::Core::Health* health = enemy->health.Get();
        if (!health) health = enemy->Owner().GetComponent<Kestrune::Core::Health>();
        if (!health) continue;
        // Whole hit points, so no remainder smaller than a shot is left to outlive a lethal hit; an enemy
        // that had health keeps at least one.
        const auto whole = [this](float hp)
        { return hp > 0.0f ? std::max(1.0f, std::round(hp * _healthScale)) : hp; };
        // The maximum is already in place when the current health is set. At a scale of 0.1, 3 hit
        // points become 0.3, round to 0 and are lifted to 1, while 0 stays 0.
        health->maxHealth = whole(health->maxHealth);
        health->SetCurrentHealth(whole(health->CurrentHealth()));
    }
}
} // namespace Kestrune::World
