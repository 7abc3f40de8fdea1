/*
 * Runs a batch of levels without a window and prints their results, for sim and for play's
 * terminal view. RunSim settles the data folder and log output, builds the game and its bot, and
 * lets Simulation drive the frames. Each finished level comes back through a callback that adds to
 * the totals and prints a line. The summary follows once the game has been told to quit.
 */
#include "app/sim/SimCommand.h"

#include "app/DataFolder.h"
#include "app/PrintLine.h"
#include "app/bot/Bot.h"
#include "app/sim/Simulation.h"
#include "app/sim/TerminalView.h"
#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <thread>

namespace Kestrune::App
{
// The hook is a std::function and may be copied, so it holds the bot by shared pointer and all
// copies drive the same bot. For "none" the hook is empty although the result is true: test it
// before calling.
bool MakeBotHook(const std::string& name, std::uint64_t seed, std::function<void(GameHost&)>& hook)
{
    hook = nullptr;
    if (name == "none") return true;
    if (name != "greedy" && name != "human") return false;
    std::shared_ptr<Bot> bot = name == "human" ? MakeHumanBot(seed) : MakeGreedyBot(seed);
    hook = [bot](GameHost& host) { bot->BeforeFrame(host); };
    return true;
}

int RunSim(const SimCommandOptions& options)
{
    HostOptions host = options.host;
    // The scratch folder and the lock are declared before the game, so they are destroyed after it
    // and the stores' folder outlasts the game using it.
    ScratchFolder scratch;
    DataFolderLock lock;
    if (host.dataDir.empty())
    {
        // Without --data-dir the sim plays on a fresh folder, never on the player's own saves.
        if (scratch.Path().empty())
        {
            std::fprintf(stderr, "error: no temporary folder for the stores; give --data-dir\n");
            return 2;
        }
        host.dataDir = scratch.Path();
    }
    else if (!options.folderClaimed && !ClaimDataFolder(host, lock))
        return 2;
    host.echo = options.verbose ? LogEcho::All : options.quiet ? LogEcho::Errors : LogEcho::Problems;
    host.tags = ColourTagsFor(host.echo == LogEcho::All ? stdout : stderr);
    host.logFile = true;

    std::function<void(GameHost&)> bot;
    if (!MakeBotHook(options.bot, host.seed, bot))
    {
        std::fprintf(stderr, "error: unknown bot '%s' (greedy, human or none)\n", options.bot.c_str());
        return 2;
    }

    GameHost game(host);
    Simulation::Settings settings;
    settings.firstLevel = options.firstLevel;
    settings.levelCount = options.levelCount;
    Simulation simulation(game, settings);
    simulation.SetBeforeFrame(bot);
    if (options.drawBattle)
    {
        std::fputs(BattleLegend().c_str(), stdout);
        simulation.SetEverySecond(
            [&options](GameHost& g, const LevelRecord& soFar)
            {
                std::fputs(DrawBattle(g.Runtime(), soFar).c_str(), stdout);
                std::fflush(stdout);
                if (options.speed > 0.0)
                    std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / options.speed));
            });
    }

    int wins = 0;
    int played = 0;
    long long kills = 0;
    double simSeconds = 0.0;
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    const bool ok = simulation.Run(
        [&](const LevelRecord& result)
        {
            LevelRecord record = result;
            if (options.stats)
            {
                record.withStats = true;
                record.liveObjects = static_cast<long long>(Engine::SceneObject::LiveCount());
                rusage usage{};
                ::getrusage(RUSAGE_SELF, &usage);
                // Linux gives ru_maxrss in kilobytes, so 204800 becomes 200 MB. It is the peak of
                // the whole process and never falls from one level to the next.
                record.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
            }
            ++played;
            wins += record.won ? 1 : 0;
            kills += record.kills;
            simSeconds += record.simSeconds;
            PrintLine(options.json ? record.ToJsonLine() : PlainLevelLine(record));
        },
        error);
    // Every way the sim ends (the last level, a fault, a quit signal) saves through the quit notice.
    game.Quit();
    // Read after Quit, so the wall time covers loading, all levels and the quit notice.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    nlohmann::ordered_json summary;
    summary["summary"] = true;
    summary["levels"] = played;
    summary["wins"] = wins;
    summary["losses"] = played - wins;
    summary["kills"] = kills;
    summary["sim_seconds"] = std::round(simSeconds * 100.0) / 100.0;
    summary["wall_seconds"] = std::round(wall * 1000.0) / 1000.0;
    // A fault after some levels still gets its summary before the error; a fault before the first
    // prints the error alone. A quit counts as ok, even with zero levels played.
    if (ok || played > 0)
        PrintLine(options.json ? summary.dump() : PlainSummaryLine(played, wins, kills, simSeconds));
    if (!ok)
    {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }
    return options.requireWin && wins < played ? 1 : 0;
}
} // namespace Kestrune::App
