#include "app/GameHost.h"
#include "app/sim/SimCommand.h"
#include "app/sim/Simulation.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using Kestrune::App::GameHost;
using Kestrune::App::HostOptions;
using Kestrune::App::LevelRecord;
using Kestrune::App::Simulation;

// One whole level, from its start menu to its end, the greedy bot playing, as `kestrune sim` plays it
// (30 frames a game second): the game is started once, then each iteration opens the level, presses
// Play and plays the battle out. The rate counter is game seconds per wall second.
void BM_SimLevel(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    Testing::TempFolder data("kestrune-bench-sim");
    HostOptions options;
    options.assetsDir = KESTRUNE_ASSETS_DIR;
    options.dataDir = data.Path().string();
    options.echo = Kestrune::App::LogEcho::Errors;
    options.frameSeconds = 1.0f / 30.0f;
    GameHost host(options);
    Simulation simulation(host, {});
    std::function<void(GameHost&)> bot;
    Kestrune::App::MakeBotHook("greedy", options.seed, bot);
    simulation.SetBeforeFrame(bot);
    std::string error;
    if (!simulation.Start(error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    double simSeconds = 0.0;
    int wins = 0;
    for (auto _ : state)
    {
        LevelRecord record;
        if (!simulation.PlayLevel(level, record, error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        simSeconds += record.simSeconds;
        wins += record.won ? 1 : 0;
    }
    state.counters["sim_seconds_per_second"] = benchmark::Counter(simSeconds, benchmark::Counter::kIsRate);
    state.counters["wins"] = wins;
}
BENCHMARK(BM_SimLevel)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Peak resident memory of the real command playing ten levels with the greedy bot.
void BM_SimTenLevelsPeakMemory(benchmark::State& state)
{
    long peakKb = 0;
    for (auto _ : state)
    {
        const pid_t child = ::fork();
        if (child == 0)
        {
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
            ::execl(KESTRUNE_EXECUTABLE, KESTRUNE_EXECUTABLE, "sim", "--levels", "10", "--quiet", nullptr);
            ::_exit(127);
        }
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("kestrune sim failed");
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_SimTenLevelsPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
