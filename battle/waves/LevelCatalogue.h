#pragma once

#include "battle/waves/LevelFactor.h"
#include "engine/assets/Asset.h"

#include <vector>

namespace Kestrune::World
{
class LevelWaves;

// What a level number plays: the authored levels in order, and the rule for the levels beyond them.
// Beyond the last authored level the game cycles through the last `repeatLast` authored levels, and
// every level past the last authored one adds `healthGrowth` and `rewardGrowth` to the factors of the
// level it repeats (level n + k plays with health x (1 + k x healthGrowth)).
class LevelCatalogue : public Engine::Asset
{
public:
    // Authored levels; entry 0 is level 1.
    std::vector<LevelWaves*> levels;
    // How many of the last authored levels the levels beyond them cycle through (at least 1).
    int repeatLast = 5;
    // Added to the health factor for each level past the last authored one (0 to 1).
    LevelGrowth healthGrowth = 0.15f;
    // Added to the reward factor for each level past the last authored one (0 to 1).
    LevelGrowth rewardGrowth = 0.1f;

    // The waves and factors of a level number (1-based; numbers below 1 read as 1).
    struct Resolved
    {
        const LevelWaves* waves = nullptr; // null when the catalogue has no level
        float healthScale = 1.0f;
        float rewardScale = 1.0f;
    };
    Resolved Resolve(int level) const;
};
} // namespace Kestrune::World
