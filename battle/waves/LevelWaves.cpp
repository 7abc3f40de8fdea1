/*
 * Registers the level asset's fields; the two factors are read through the LevelFactor codec,
 * which refuses numbers outside their range.
 */
#include "battle/waves/LevelWaves.h"

#include "engine/assets/TypeRegistry.h"

namespace Kestrune::World
{
namespace
{
const auto registration = Engine::AssetType<LevelWaves>("LevelWaves")
                              .FieldBuiltOnUse("waves", &LevelWaves::waves)
                              .Field("healthScale", &LevelWaves::healthScale)
                              .Field("rewardScale", &LevelWaves::rewardScale);
} // namespace
} // namespace Kestrune::World
