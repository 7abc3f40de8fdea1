/*
 * Maps a level number to one authored entry and its two factors. Numbers within the list index it
 * directly; later ones pick from its tail by modulo, with factors growing linearly by the distance
 * past the end.
 */
#include "battle/waves/LevelCatalogue.h"

#include "battle/waves/LevelWaves.h"
#include "engine/assets/TypeRegistry.h"

#include <algorithm>

namespace Kestrune::World
{
namespace
{
const auto registration = Engine::AssetType<LevelCatalogue>("LevelCatalogue")
                              .Field("levels", &LevelCatalogue::levels)
                              .Field("repeatLast", &LevelCatalogue::repeatLast)
                              .Field("healthGrowth", &LevelCatalogue::healthGrowth)
                              .Field("rewardGrowth", &LevelCatalogue::rewardGrowth);
} // namespace

LevelCatalogue::Resolved LevelCatalogue::Resolve(int level) const
{
    Resolved resolved;
    const int authored = static_cast<int>(levels.size());
    if (authored == 0) return resolved;
    level = std::max(level, 1);
    int entry = level - 1;
    int beyond = 0;
    if (level > authored)
    {
        beyond = level - authored;
        // The clamp keeps the modulo from dividing by zero and the entry from going below 0. With
        // 10 levels and a cycle of 5, level 11 gives entry 5, level 15 entry 9 and level 16 entry
        // 5 again.
        const int cycle = std::clamp(repeatLast, 1, authored);
        entry = authored - cycle + (beyond - 1) % cycle;
    }
    const LevelWaves* waves = levels[static_cast<std::size_t>(entry)];
    // An unset entry resolves like an empty catalogue: null waves, both factors 1.
    if (!waves) return resolved;
    resolved.waves = waves;
    resolved.healthScale = waves->healthScale * (1.0f + healthGrowth * static_cast<float>(beyond));
    resolved.rewardScale = waves->rewardScale * (1.0f + rewardGrowth * static_cast<float>(beyond));
    return resolved;
}
} // namespace Kestrune::World
