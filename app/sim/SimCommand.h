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
    // Every log line on standard output (play --verbose); wins over `quiet`.
    bool verbose = false;
    // Add the live scene objects and the peak memory to each level's line.
    bool stats = false;
    // Draw the battle in the terminal once a simulated second, at `speed` times real time (0: as
    // fast as it runs).
    bool drawBattle = false;
    double speed = 0.0;
    // One JSON line per level and a JSON summary (sim, play --json); false: plain sentences for people.
    bool json = true;
    // Exit with 1 when a level was lost.
    bool requireWin = false;
    // The caller has claimed `host.dataDir` already (ClaimDataFolder) and holds it for the run.
    bool folderClaimed = false;
};

// The bot by name ("greedy", "human", "none"); an unknown name gives an empty hook and false.
bool MakeBotHook(const std::string& name, std::uint64_t seed, std::function<void(GameHost&)>& hook);

// `kestrune sim`: plays the levels headless and prints one JSON line per level, then a summary line.
// 0 when every level was played, 1 when one was lost under `requireWin`, 2 when the game could not be
// played.
int RunSim(const SimCommandOptions& options);
} // namespace Kestrune::App
