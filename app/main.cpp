/*
 * Builds the kestrune command line with its commands run, sim and play, and turns the chosen one
 * into an exit code. main binds the options to local structs, checks the words, parses, then hands
 * the filled structs to Run, RunSim or Play. All three paths find the assets and settle the data
 * folder before a GameHost is built, so a fault there ends with 2 and no game started. Play tries
 * a window and falls back to the simulation drawn in the terminal when none opens.
 */
#include "app/DataFolder.h"
#include "app/DebugSwitch.h"
#include "app/GameHost.h"
#include "app/QuitSignals.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "app/cli/AssetFolder.h"
#include "app/cli/CommandWords.h"
#include "app/cli/NumberOptions.h"
#include "app/sim/SimCommand.h"
#include "app/window/MenuPresser.h"
#include "app/window/Window.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <string>

#ifndef KESTRUNE_VERSION
#define KESTRUNE_VERSION "0"
#endif

namespace
{
using Kestrune::App::GameHost;
using Kestrune::App::HostOptions;

constexpr const char* ExitCodes =
    "Exit codes: 0 success; 1 the run failed (a level lost under sim --require-win, a screenshot not\n"
    "saved, an until_log step timed out); 2 a fault of the command line or its input (an unknown\n"
    "option, a bad scenario, assets or a data folder that cannot be used); 130 interrupted (Ctrl+C),\n"
    "143 stopped (SIGTERM).";

constexpr const char* AssetsHelp =
    "Folder of scenes, templates and data assets (default: $KESTRUNE_ASSETS, else ../share/kestrune/assets "
    "beside the program, else the source tree's for a program in its build folder)";

// Binds the shared options to the caller's HostOptions. CLI11 writes through these references
// while parsing, so the struct must outlive the parse. The two help texts are parameters because
// the defaults differ between commands.
void AddHostOptions(CLI::App& cmd, HostOptions& options, const std::string& dataDirHelp,
                    const std::string& dtHelp)
{
    cmd.add_option("--data-dir", options.dataDir, dataDirHelp);
    cmd.add_flag("--read-only", options.readOnly,
                 "Read the data folder but never save to it (also while another game is using it)");
    cmd.add_option("--seed", options.seed,
                   "Seed of the random source (the game's and the bot's); the same seed replays the same run")
        ->check(Kestrune::App::SeedNumber())
        ->capture_default_str();
    // The lower bound keeps the frame time above zero, as Simulation divides by it: its 30-second
    // wait is 30 frames at 1.0 and about 300000 at 0.0001.
    cmd.add_option("--dt", options.frameSeconds, dtHelp)->check(Kestrune::App::FiniteNumber(0.0001, 1.0));
    cmd.add_option("--assets", options.assetsDir, AssetsHelp);
}

constexpr const char* PlayerDataHelp =
    "Folder of the save and preference stores and of kestrune.log (default: $XDG_DATA_HOME/kestrune, else "
    "~/.local/share/kestrune)";

// Fills in the assets folder from the flag or the usual places; false (said why) when there is none.
bool FindAssets(HostOptions& options)
{
    std::string found, error;
    if (!Kestrune::App::TryFindAssets(Kestrune::App::AssetPlacesOfThisProgram(options.assetsDir), found,
                                      error))
    {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return false;
    }
    options.assetsDir = found;
    return true;
}

// Plays one scenario headless. The options are a copy, so the changes made here do not reach the
// caller. Assets, data folder and scenario are checked in that order, and a fault in any of them
// returns 2 before a GameHost is built.
int Run(HostOptions options, const std::string& scene, const std::string& script, bool noDebug)
{
    if (!FindAssets(options)) return 2;
    // Declared before the host and so destroyed after it: the claim on the data folder outlasts
    // the game that uses it.
    Kestrune::App::DataFolderLock lock;
    if (!Kestrune::App::ClaimDataFolder(options, lock)) return 2;
    std::string error;
    const auto scenario = Kestrune::App::ReadScenario(script, error);
    if (!scenario)
    {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }
    // Scenario output is compared as written: every line on standard output, colour tags kept.
    options.echo = Kestrune::App::LogEcho::All;
    options.tags = Kestrune::App::ColourTags::Keep;
    options.logFile = true;
    GameHost host(options);
    if (noDebug) Kestrune::App::ServeDebugControl(host.Runtime(), false, scene);
    if (!host.LoadFirstScene(scene)) return 2;
    Kestrune::App::ScenarioRunner runner(host);
    // The code is kept until after Quit, so the game gets its quit notice even when the scenario
    // failed.
    const int code = runner.Run(*scenario);
    host.Quit();
    return code;
}

// What play parses. headless.host serves both outcomes: Play copies it for the window and passes
// it on inside headless to RunSim. The option pointers belong to CLI11 and tell a value the user
// typed from a default.
struct PlayOptions
{
    Kestrune::App::SimCommandOptions headless;
    Kestrune::App::WindowOptions window;
    std::string bot = "none";
    CLI::Option* botOption = nullptr;
    CLI::Option* dtOption = nullptr;
    bool verbose = false;
    bool json = false;
    bool debug = false;
};

// Tries the window first and returns its code if it opened. Otherwise the reason gathered in what
// and whyNot goes either into the error for window-only options or into the line that introduces
// the terminal view. The settings of the terminal run are written into play itself, hence the
// non-const reference.
int Play(PlayOptions& play)
{
    HostOptions& host = play.headless.host;
    if (!FindAssets(host)) return 2;
    // One claim for the whole command: the window's run and the terminal view's after it.
    Kestrune::App::DataFolderLock lock;
    if (!Kestrune::App::ClaimDataFolder(host, lock)) return 2;
    // Tells RunSim not to claim the same folder again while this lock still holds it.
    play.headless.folderClaimed = true;
    std::string whyNot;
    std::string what = "No display";
    if (Kestrune::App::HasDisplay(whyNot))
    {
        std::string noGl;
        if (!Kestrune::App::CanOpenGlWindow(noGl))
        {
            what = "No GL window";
            whyNot = noGl;
        }
        else
        {
            // A copy, so the window's log settings do not reach the terminal run that may follow.
            HostOptions windowed = host;
            windowed.echo = play.verbose ? Kestrune::App::LogEcho::All : Kestrune::App::LogEcho::Errors;
            windowed.tags = Kestrune::App::ColourTagsFor(play.verbose ? stdout : stderr);
            windowed.logFile = true;
            std::function<void(GameHost&)> greedy;
            // The result can be ignored because the IsMember check on --bot already limits the
            // name. For none the hook stays empty, and so does beforeFrame.
            Kestrune::App::MakeBotHook(play.bot, host.seed, greedy);
            play.window.beforeFrame = greedy;
            if (greedy && play.window.script.empty())
            {
                // The bot plays the battles; the presser starts them and plays on after each end. A script
                // presses the menus itself.
                auto menus = std::make_shared<Kestrune::App::MenuPresser>();
                play.window.beforeFrame = [menus, greedy](GameHost& g)
                {
                    menus->BeforeFrame(g);
                    greedy(g);
                };
            }
            // Lives only in this block: when the window does not open, this game is destroyed
            // before RunSim builds its own on the same data folder.
            GameHost game(windowed);
            Kestrune::App::ServeDebugControl(game.Runtime(), play.debug);
            const int code = Kestrune::App::RunWindowed(game, play.window, &whyNot);
            if (code != Kestrune::App::WindowDidNotOpen) return code;
            what = "No window";
            // SDL does not always say why; "Could not open the window: " then reads better without the colon.
            while (!whyNot.empty() && (whyNot.back() == ' ' || whyNot.back() == ':'))
                whyNot.pop_back();
        }
    }
    // The terminal view cannot serve these options, so asking for them ends in an error instead of
    // a run that ignores them.
    if (Kestrune::App::NeedsWindow(play.window))
    {
        std::fprintf(stderr, "error: --screenshot, --script and --frame-stats need a display%s (%s)\n",
                     what == "No GL window" ? " with GL" : "", whyNot.c_str());
        return 2;
    }
    std::printf("%s (%s): the greedy bot plays your current level here, drawn once a game second.\n",
                what.c_str(), whyNot.c_str());
    std::fflush(stdout);
    // count() tells an omitted option from one typed with a default's value: --dt 0.0166 is kept,
    // no --dt gives 1/30. The same goes for --bot below, where a typed none stays none and only an
    // omitted one becomes greedy.
    if (play.dtOption->count() == 0) host.frameSeconds = 1.0f / 30.0f;
    play.headless.drawBattle = true;
    play.headless.bot = play.botOption->count() > 0 ? play.bot : "greedy";
    play.headless.verbose = play.verbose;
    play.headless.quiet = !play.verbose;
    play.headless.json = play.json;
    return Kestrune::App::RunSim(play.headless);
}
} // namespace

int main(int argc, char** argv)
{
    Kestrune::App::InstallQuitSignals();
    CLI::App app{"Kestrune: a merge-and-defend game. Run a command with --help for its options.", "kestrune"};
    app.require_subcommand(1);
    app.set_version_flag("--version", "kestrune " KESTRUNE_VERSION, "Print the version and exit");
    app.footer(ExitCodes);

    // Bound by reference below and filled by parse. Each command has its own HostOptions, so the
    // 1/30 set for sim leaves run's frame time alone.
    HostOptions options;
    std::string scene, script;
    CLI::App* run =
        app.add_subcommand("run", "Load a scene headless and play a scenario (JSON Lines, one step a line); "
                                  "every log line goes to standard output as written");
    AddHostOptions(*run, options, PlayerDataHelp, "Game seconds of one frame (default: 1/60)");
    run->add_option("--scene", scene, "Scene to load (default: the first of assets/build.json, the splash)");
    run->add_option("--script", script, "Scenario file")->required()->check(CLI::ExistingFile);
    bool runNoDebug = false;
    run->add_flag("--no-debug", runNoDebug,
                  "Play as a player would: no debug panel, no debug keys (default: as the scene sets them)");
    run->footer(ExitCodes);

    Kestrune::App::SimCommandOptions sim;
    // Thirty frames a game second: the game plays the same (physics keeps its own 0.02 s steps) at
    // twice the speed of sixty.
    sim.host.frameSeconds = 1.0f / 30.0f;
    CLI::App* simCommand = app.add_subcommand(
        "sim",
        "Play levels headless as fast as they run and print one JSON line per level, then a summary line");
    AddHostOptions(
        *simCommand, sim.host,
        "Folder of the stores and kestrune.log to play on and keep (default: a fresh temporary folder, "
        "removed at the end: never the player's saves)",
        "Game seconds of one frame (default: 1/30)");
    // 0 stands for the current level and lies outside the allowed range, so it is reached only by
    // leaving the option out.
    simCommand
        ->add_option("--level", sim.firstLevel,
                     "First level to play (default: the data folder's current level, 1 on a fresh folder)")
        ->check(Kestrune::App::WholeNumber(1, 1000000));
    simCommand->add_option("--levels", sim.levelCount, "How many levels to play, one after another")
        ->capture_default_str()
        ->check(Kestrune::App::WholeNumber(1, 1000000));
    simCommand
        ->add_option("--bot", sim.bot, "Who plays: greedy, human (a person's pace) or none (taps nothing)")
        ->capture_default_str()
        ->check(CLI::IsMember({"greedy", "human", "none"}));
    simCommand->add_flag("--quiet", sim.quiet, "Print only the JSON lines and errors (no warnings)");
    simCommand->add_flag("--stats", sim.stats,
                         "Add the live scene objects and the peak memory (MB) to each level's line");
    simCommand->add_flag("--require-win", sim.requireWin, "Exit with 1 when a level is lost");
    simCommand->footer(ExitCodes);

    PlayOptions play;
    CLI::App* playCommand = app.add_subcommand(
        "play",
        "Start the game: in a window when there is a display, else the greedy bot plays your current "
        "level in the terminal. Log lines go to kestrune.log in the data folder (--verbose: also here)");
    AddHostOptions(*playCommand, play.headless.host, PlayerDataHelp,
                   "Game seconds of one fixed frame: the frames of --script and --screenshot runs (default: "
                   "1/60) and of the terminal view (default: 1/30); window frames follow the clock");
    // CLI11's get_option throws for an unknown name, so this has to follow AddHostOptions, which
    // adds --dt.
    play.dtOption = playCommand->get_option("--dt");
    Kestrune::App::AddWindowOptions(*playCommand, play.window);
    play.botOption = playCommand
                         ->add_option("--bot", play.bot,
                                      "Who plays: none (you), greedy or human (a person's pace); a bot in a "
                                      "window presses Play and "
                                      "plays on after each win or loss until the window closes (default: "
                                      "none in a window, greedy in "
                                      "the terminal)")
                         ->check(CLI::IsMember({"greedy", "human", "none"}));
    // SimCommandOptions starts with speed 0, which means no pause. play uses 4 instead, so the
    // terminal view sleeps 1/4 = 0.25 real seconds after each game second it draws.
    playCommand
        ->add_option("--speed", play.headless.speed,
                     "Terminal view: game seconds per real second (0: as fast as it runs)")
        ->default_val(4.0)
        ->capture_default_str()
        ->check(Kestrune::App::FiniteNumber(0.0, 1000.0));
    playCommand->add_flag("--verbose", play.verbose, "Print every log line here too (default: errors only)");
    playCommand->add_flag(
        "--debug", play.debug,
        "Show the debug panel and let the debug keys work (Shift + S, W, L, R; default: off)");
    playCommand->add_flag(
        "--json", play.json,
        "Terminal view: end each level and the run with JSON lines (as sim does) instead of "
        "sentences");
    playCommand->footer(ExitCodes);

    std::string wordError;
    if (!Kestrune::App::CheckCommandWords(app, argc, argv, wordError))
    {
        std::fprintf(stderr, "error: %s\n", wordError.c_str());
        return 2;
    }
    // One line per fault of the command line; help and version print and succeed.
    app.failure_message(
        [](const CLI::App* top, const CLI::Error& e)
        {
            // get_subcommands() lists the commands parsed so far: a fault inside sim points to
            // 'kestrune sim --help', one before any command to 'kestrune --help'.
            std::string command = "kestrune";
            for (const CLI::App* sub : top->get_subcommands())
                command += " " + sub->get_name();
            return "error: " + std::string(e.what()) + "; see '" + command + " --help'\n";
        });
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& e)
    {
        // exit prints the text and gives 0 for help and version; the various other codes of CLI11
        // are folded into 2.
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    using Kestrune::App::ExitCodeAfterSignals;
    if (run->parsed()) return ExitCodeAfterSignals(Run(options, scene, script, runNoDebug));
    if (simCommand->parsed())
    {
        // RunSim does not look for the assets itself; Play has already done so when it calls
        // RunSim.
        if (!FindAssets(sim.host)) return 2;
        return ExitCodeAfterSignals(Kestrune::App::RunSim(sim));
    }
    if (playCommand->parsed()) return ExitCodeAfterSignals(Play(play));
    return 0;
}
