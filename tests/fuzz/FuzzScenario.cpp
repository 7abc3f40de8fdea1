// Any bytes as a scenario file: read as JSON Lines steps, or refused with a "FILE:LINE: why" error;
// the steps read are then played on a small scene (a camera, a world object, a canvas with a button)
// within a frame budget, so taps, drags, holds and waits on outside numbers run for real.

#include "app/GameHost.h"
#include "app/GameStateReport.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "engine/app/Application.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace
{
// Frames one input may run; a longer scenario is stopped there as a closed window would stop it.
constexpr int FrameBudget = 600;
} // namespace

// The game's state report reads the game's managers, which this engine-only build lacks: the
// "state" step prints an empty state here.
nlohmann::json Kestrune::App::ReadGameState(Engine::Runtime&)
{
    return nlohmann::json::object();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::SilenceLog();
    const std::filesystem::path file = Fuzz::ScratchFolder() / "fuzzed.jsonl";
    Fuzz::WriteFile(file, data, size);
    std::string error;
    const auto scenario = Kestrune::App::ReadScenario(file.string(), error);
    if (!scenario && !error.starts_with(file.string() + ":")) Fuzz::Fail("a refused scenario must say where");
    if (!scenario) return 0;
    for (const auto& step : scenario->steps)
        if (step.kind.empty() || step.line <= 0 || !step.args.is_object())
            Fuzz::Fail("a step read without its kind, line or object");

    // The game's lines (DUMP, STATE) go nowhere; stderr keeps the fuzzer's own report.
    static std::FILE* const quiet = std::freopen("/dev/null", "w", stdout);
    (void)quiet;
    Kestrune::App::HostOptions options;
    options.assetsDir = KESTRUNE_FUZZ_SCENE_DIR;
    // Stores read from a scratch folder and never written: nothing reaches the player's files.
    options.dataDir = (Fuzz::ScratchFolder() / "data").string();
    options.readOnly = true;
    options.frameSeconds = 0.05f;
    options.echo = Kestrune::App::LogEcho::Errors;
    Kestrune::App::GameHost host(options);
    if (!host.LoadFirstScene("")) Fuzz::Fail("the fuzz scene does not load");
    int frames = 0;
    host.SetFrameHooks(
        [&host, &frames]
        {
            if (++frames == FrameBudget) host.Runtime().App().Quit();
        },
        {});
    Kestrune::App::ScenarioRunner runner(host);
    const int code = runner.Run(*scenario);
    host.SetFrameHooks({}, {});
    if (code != 0 && code != 1 && code != 2) Fuzz::Fail("a scenario ended with an unknown exit code");
    // A step may run a frame or two past the budget before it looks again; never more.
    if (frames > FrameBudget + 8) Fuzz::Fail("a scenario ran past its frame budget");
    return 0;
}
