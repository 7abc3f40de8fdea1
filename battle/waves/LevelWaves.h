#pragma once

#include "battle/waves/LevelFactor.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Template.h"

#include <vector>

namespace Kestrune::World
{
// One authored level of the battle: its waves in order (templates whose root carries a Wave) and the
// factors its enemies' health and rewards are multiplied by (each from 0.1 to 100; a file with another
// value does not load).
class LevelWaves : public Engine::Asset
{
public:
    std::vector<Engine::Template> waves;
    // Multiplies each spawned enemy's health (maximum and current, rounded to whole hit points).
    LevelScale healthScale = 1.0f;
    // Multiplies each spawned enemy's reward (rounded to the nearest whole amount).
    LevelScale rewardScale = 1.0f;
};
} // namespace Kestrune::World
