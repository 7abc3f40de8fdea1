#pragma once

#include "app/GameHost.h"
#include "app/Scenario.h"
#include "engine/math/Vector2.h"

#include <string>

namespace Kestrune::App
{
// Plays a scenario against a running game. Returns the process exit code: 0 when every step ran,
// 1 when an `until_log` ran out of time, 2 for a fault in the scenario itself (printed as
// "error: FILE:LINE: why").
class ScenarioRunner
{
public:
    explicit ScenarioRunner(GameHost& host) : _host(host) {}
    int Run(const Scenario& scenario);

private:
    // Returns "" on success, otherwise the reason, with the exit code in `exitCode`.
    std::string RunStep(const ScenarioStep& step, int& exitCode);
    void Frames(long long count);
    void Seconds(double seconds);
    bool UntilLog(const std::string& text, double maxSeconds);
    std::string Key(const nlohmann::json& args);
    // Screen pixels of a target: [x, y], or an object path (its UI rectangle's centre, or its world
    // position through the main camera). Returns "" or the reason it cannot be resolved.
    std::string ResolveTarget(const nlohmann::json& target, Engine::Vector2& out);
    std::string Pointer(const ScenarioStep& step);
    std::string Dump(const std::string& what);
    // A quit step ran, or the game is quitting (its window was closed).
    bool Stopped() const;

    GameHost& _host;
    bool _quit = false;
};
} // namespace Kestrune::App
