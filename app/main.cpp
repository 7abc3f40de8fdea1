#include "app/DataFolder.h"
#include "app/GameHost.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "app/cli/NumberOptions.h"
#include "app/sim/SimCommand.h"
#include "app/window/Window.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#ifndef KESTRUNE_ASSETS_DIR
#define KESTRUNE_ASSETS_DIR "assets"
#endif

namespace
{
using Kestrune::App::GameHost;
using Kestrune::App::HostOptions;

void AddHostOptions(CLI::App& cmd, HostOptions& options)
{
    cmd.add_option("--data-dir", options.dataDir,
                   "Folder of the save and preference stores (default: under $XDG_DATA_HOME)");
    cmd.add_flag("--read-only", options.readOnly,
                 "Read the data folder but never save to it (also while another game is using it)");
    cmd.add_option("--seed", options.seed, "Seed of the random source; the same seed replays the same run")
        ->capture_default_str()
        ->check(Kestrune::App::SeedNumber());
    cmd.add_option("--dt", options.frameSeconds, "Seconds of one headless frame")
        ->capture_default_str()
        ->check(Kestrune::App::FiniteNumber(0.0001, 1.0));
    cmd.add_option("--assets", options.assetsDir, "Folder of scenes, templates and data assets")
        ->capture_default_str();
}

int Run(HostOptions options, const std::string& scene, const std::string& script)
{
    Kestrune::App::DataFolderLock lock;
    if (!Kestrune::App::ClaimDataFolder(options, lock)) return 2;
    std::string error;
    const auto scenario = Kestrune::App::ReadScenario(script, error);
    if (!scenario)
    {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }
    GameHost host(options);
    if (!host.LoadFirstScene(scene)) return 2;
    Kestrune::App::ScenarioRunner runner(host);
    return runner.Run(*scenario);
}
} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Kestrune: a merge-and-defend game. Run a command with --help for its options."};
    app.require_subcommand(1);

    HostOptions options;
    options.assetsDir = KESTRUNE_ASSETS_DIR;

    std::string scene, script;
    CLI::App* run =
        app.add_subcommand("run", "Load a scene headless and play a scenario (JSON Lines, one step a line)");
    AddHostOptions(*run, options);
    run->add_option("--scene", scene, "Scene to load (default: the first of the build list)");
    run->add_option("--script", script, "Scenario file")->required()->check(CLI::ExistingFile);

    Kestrune::App::SimCommandOptions sim;
    sim.host.assetsDir = KESTRUNE_ASSETS_DIR;
    // Thirty frames a game second: the game plays the same (physics keeps its own 0.02 s steps) at
    // twice the speed of sixty.
    sim.host.frameSeconds = 1.0f / 30.0f;
    CLI::App* simCommand = app.add_subcommand(
        "sim", "Play levels headless and print one JSON line per level, then a summary line");
    AddHostOptions(*simCommand, sim.host);
    simCommand->add_option("--level", sim.firstLevel, "First level to play (default: the current level)")
        ->check(Kestrune::App::WholeNumber(1, 1000000));
    simCommand->add_option("--levels", sim.levelCount, "How many levels to play, one after another")
        ->capture_default_str()
        ->check(Kestrune::App::WholeNumber(1, 1000000));
    simCommand->add_option("--bot", sim.bot, "Who plays: greedy or none (taps nothing)")
        ->capture_default_str()
        ->check(CLI::IsMember({"greedy", "none"}));
    simCommand->add_flag("--quiet", sim.quiet, "Print only the JSON lines (and errors)");
    simCommand->add_flag("--stats", sim.stats,
                         "Add the live scene objects and the peak memory (MB) to each level's line");

    // In a window frames follow the clock (--dt is the step of screenshot and script runs); without a
    // display the bot plays the current level in the terminal at thirty frames a game second.
    Kestrune::App::SimCommandOptions headless;
    headless.host.assetsDir = KESTRUNE_ASSETS_DIR;
    CLI::App* play = app.add_subcommand("play", "Start the game (in a window when there is a display)");
    AddHostOptions(*play, headless.host);
    Kestrune::App::WindowOptions window;
    Kestrune::App::AddWindowOptions(*play, window);
    std::string playBot = "none";
    CLI::Option* playBotOption =
        play->add_option("--bot", playBot,
                         "Who plays in the window: none (you) or greedy; without a display: greedy")
            ->check(CLI::IsMember({"greedy", "none"}));
    play->add_option("--speed", headless.speed,
                     "Without a display: game seconds per real second of the terminal picture (0: no wait)")
        ->default_val(4.0)
        ->capture_default_str()
        ->check(Kestrune::App::FiniteNumber(0.0, 1000.0));

    // One line per fault of the command line; help and version print and succeed.
    app.failure_message([](const CLI::App*, const CLI::Error& e)
                        { return "error: " + std::string(e.what()) + "\n"; });
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& e)
    {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    if (run->parsed()) return Run(options, scene, script);
    if (simCommand->parsed()) return Kestrune::App::RunSim(sim);
    if (play->parsed() && Kestrune::App::HasDisplay())
    {
        Kestrune::App::DataFolderLock lock;
        if (!Kestrune::App::ClaimDataFolder(headless.host, lock)) return 2;
        std::function<void(GameHost&)> bot;
        Kestrune::App::MakeBotHook(playBot, headless.host.seed, bot);
        window.beforeFrame = bot;
        GameHost host(headless.host);
        return Kestrune::App::RunWindowed(host, window);
    }
    if (play->parsed() && Kestrune::App::NeedsWindow(window))
    {
        std::fprintf(stderr, "error: --screenshot, --script and --frame-stats need a display\n");
        return 2;
    }
    if (play->parsed())
    {
        Kestrune::App::DataFolderLock lock;
        if (!Kestrune::App::ClaimDataFolder(headless.host, lock)) return 2;
        headless.folderClaimed = true;
        std::printf("No display: the greedy bot plays your current level here, drawn once a game second.\n");
        std::fflush(stdout);
        if (play->get_option("--dt")->count() == 0) headless.host.frameSeconds = 1.0f / 30.0f;
        headless.drawBattle = true;
        headless.bot = playBotOption->count() > 0 ? playBot : "greedy";
        return Kestrune::App::RunSim(headless);
    }
    return 0;
}
