#pragma once

#include "app/GameHost.h"

#include <functional>
#include <string>

namespace Kestrune::App
{
struct SimCommandOptions
{
    HostOptions host;
    int firstLevel = 0; // 0: the player's current level
    int levelCount = 1;
    std::string bot = "greedy";
    bool quiet = false;
    // Add the live scene objects and the peak memory to each level's line.
    bool stats = false;
    // Draw the battle in the terminal once a simulated second, at `speed` times real time (0: as
    // fast as it runs).
    bool drawBattle = false;
    double speed = 0.0;
    // The caller has claimed `host.dataDir` already (ClaimDataFolder) and holds it for the run.
    bool folderClaimed = false;
};

// The bot by name ("greedy", "none"); an unknown name gives an empty hook and false.
bool MakeBotHook(const std::string& name, std::uint64_t seed, std::function<void(GameHost&)>& hook);

// `kestrune sim`: plays the levels headless and prints one JSON line per level, then a summary line.
// 0 when every level was played, 2 when the game could not be played.
int RunSim(const SimCommandOptions& options);
} // namespace Kestrune::App
