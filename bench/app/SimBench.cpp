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

// One whole level from the splash to its end, the greedy bot playing, as `kestrune sim` plays it (30
// frames a game second). The rate counter is game seconds per second of the benchmark's clock (real
// time: the benchmark is measured on real time).
void BM_SimLevel(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    double simSeconds = 0.0;
    int wins = 0;
    std::uint64_t seed = 1;
    for (auto _ : state)
    {
        Testing::TempFolder data("kestrune-bench-sim");
        HostOptions options;
        options.assetsDir = KESTRUNE_ASSETS_DIR;
        options.dataDir = data.Path().string();
        options.seed = seed++;
        options.echo = Kestrune::App::LogEcho::Errors;
        options.frameSeconds = 1.0f / 30.0f; // as the sim command steps
        GameHost host(options);
        Simulation::Settings settings;
        settings.firstLevel = level;
        Simulation simulation(host, settings);
        std::function<void(GameHost&)> bot;
        Kestrune::App::MakeBotHook("greedy", options.seed, bot);
        simulation.SetBeforeFrame(bot);
        std::string error;
        simulation.Run(
            [&](const LevelRecord& record)
            {
                simSeconds += record.simSeconds;
                wins += record.won ? 1 : 0;
            },
            error);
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
