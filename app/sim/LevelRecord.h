#pragma once

#include <string>

namespace Kestrune::App
{
// The outcome of one simulated level, as the `sim` command prints it.
struct LevelRecord
{
    int level = 0;
    bool won = false;
    // Waves cleared (every wave of the level on a win).
    int waves = 0;
    int kills = 0;
    // The money wallet's balance when the level ended.
    int money = 0;
    int purchases = 0;
    int merges = 0;
    // Scaled game seconds from the start of the battle to its end.
    double simSeconds = 0.0;
    // Measured at the level's end when asked for (--stats): live scene objects, peak resident memory.
    bool withStats = false;
    long long liveObjects = 0;
    double peakMegabytes = 0.0;

    // {"level":N,"result":"Win",...} on one line.
    std::string ToJsonLine() const;
};
} // namespace Kestrune::App
