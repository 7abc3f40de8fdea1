#include "app/GameHost.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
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
    cmd.add_option("--seed", options.seed, "Seed of the random source; the same seed replays the same run")
        ->capture_default_str();
    cmd.add_option("--dt", options.frameSeconds, "Seconds of one headless frame")
        ->capture_default_str()
        ->check(CLI::Range(0.0001f, 1.0f));
    cmd.add_option("--assets", options.assetsDir, "Folder of scenes, templates and data assets")
        ->capture_default_str();
}

int Run(const HostOptions& options, const std::string& scene, const std::string& script)
{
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

    CLI::App* play = app.add_subcommand("play", "Start the game");
    AddHostOptions(*play, options);
    Kestrune::App::WindowOptions window;
    Kestrune::App::AddWindowOptions(*play, window);

    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& e)
    {
        // Help and version print and succeed; every other fault of the command line exits with 2.
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    if (run->parsed()) return Run(options, scene, script);
    if (play->parsed() && Kestrune::App::HasDisplay())
    {
        GameHost host(options);
        return Kestrune::App::RunWindowed(host, window);
    }
    if (play->parsed() && Kestrune::App::NeedsWindow(window))
    {
        std::fprintf(stderr, "error: --screenshot, --script and --frame-stats need a display\n");
        return 2;
    }
    if (play->parsed())
    {
        std::printf("The game is not playable yet: running the first scene of the build list headless.\n");
        GameHost host(options);
        if (!host.LoadFirstScene("")) return 2;
        for (int i = 0; i < 600; ++i)
            host.StepFrame();
        return 0;
    }
    return 0;
}
