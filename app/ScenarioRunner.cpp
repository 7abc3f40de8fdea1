#include "app/ScenarioRunner.h"

#include "engine/app/Application.h"

#include <cmath>
#include <cstdio>

namespace Kestrune::App
{
int ScenarioRunner::Run(const Scenario& scenario)
{
    for (const ScenarioStep& step : scenario.steps)
    {
        int exitCode = 0;
        const std::string why = RunStep(step, exitCode);
        if (!why.empty())
        {
            std::fflush(stdout);
            std::fprintf(stderr, "error: %s:%d: %s\n", scenario.file.c_str(), step.line, why.c_str());
            return exitCode;
        }
        if (_quit) break;
    }
    return 0;
}

void ScenarioRunner::Frames(long long count)
{
    for (long long i = 0; i < count && !_quit; ++i)
        _host.StepFrame();
}

bool ScenarioRunner::UntilLog(const std::string& text, double maxSeconds)
{
    const double frame = _host.Options().frameSeconds;
    const long long limit = static_cast<long long>(std::ceil(maxSeconds / frame - 1e-9));
    for (const std::string& line : _host.TakeNewLines())
        if (line.find(text) != std::string::npos) return true;
    for (long long i = 0; i < limit; ++i)
    {
        _host.StepFrame();
        for (const std::string& line : _host.TakeNewLines())
            if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

std::string ScenarioRunner::RunStep(const ScenarioStep& step, int& exitCode)
{
    exitCode = 2;
    const nlohmann::json& a = step.args;
    if (step.kind == "frames")
        Frames(a["frames"].get<long long>());
    else if (step.kind == "seconds")
    {
        const double frame = _host.Options().frameSeconds;
        Frames(static_cast<long long>(std::ceil(a["seconds"].get<double>() / frame - 1e-9)));
    }
    else if (step.kind == "focus")
        _host.Runtime().App().SetFocus(a["focus"].get<bool>());
    else if (step.kind == "quit")
    {
        _host.Runtime().App().Quit();
        _quit = true;
    }
    else if (step.kind == "until_log")
    {
        const std::string text = a["until_log"].get<std::string>();
        if (!UntilLog(text, a["max_seconds"].get<double>()))
        {
            exitCode = 1;
            return "no log line containing \"" + text + "\" within " + a["max_seconds"].dump() + " seconds";
        }
    }
    else
        return "step \"" + step.kind + "\" is not available in this build";
    return "";
}
} // namespace Kestrune::App
