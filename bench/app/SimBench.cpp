#include "app/GameHost.h"
#include "app/sim/SimCommand.h"
#include "app/sim/Simulation.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// The real command `kestrune sim --levels 10 --quiet` as whole processes (start-up, loads and exit
// included), each on a fresh scratch data folder, never the user's: the median of the runs' game seconds
// per wall second with the slowest and fastest run, and the largest peak resident memory.
void BM_SimTenLevelsWholeProcess(benchmark::State& state)
{
    std::vector<double> rates;
    long peakKb = 0;
    for (auto _ : state)
    {
        Testing::TempFolder data("kestrune-bench-sim-process");
        const std::string dataDir = data.Path().string();
        int out[2];
        if (::pipe(out) != 0)
        {
            state.SkipWithError("no pipe");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        if (child == 0)
        {
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(out[1], 1);
            ::dup2(devnull, 2);
            ::close(out[0]);
            ::execl(KESTRUNE_EXECUTABLE, KESTRUNE_EXECUTABLE, "sim", "--levels", "10", "--quiet",
                    "--data-dir", dataDir.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        std::string output;
        char buffer[4096];
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
            output.append(buffer, static_cast<std::size_t>(n));
        ::close(out[0]);
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        {
            state.SkipWithError("kestrune sim failed");
            return;
        }
        // The summary line: {"summary":true,...,"sim_seconds":617.73,...}
        const std::size_t summary = output.find("\"summary\":true");
        const std::size_t key = output.find("\"sim_seconds\":", summary);
        if (summary == std::string::npos || key == std::string::npos)
        {
            state.SkipWithError("no summary line from kestrune sim");
            return;
        }
        rates.push_back(std::stod(output.substr(key + 14)) / wall);
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    std::sort(rates.begin(), rates.end());
    state.counters["median_game_s_per_s"] = rates[rates.size() / 2];
    state.counters["slowest_game_s_per_s"] = rates.front();
    state.counters["fastest_game_s_per_s"] = rates.back();
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_SimTenLevelsWholeProcess)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();
} // namespace
