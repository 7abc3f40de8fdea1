#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrune::App
{
// One line of a scenario file: the step's name (its first key), its whole JSON object, and where it
// stood, for error messages.
struct ScenarioStep
{
    std::string kind;
    nlohmann::json args;
    int line = 0;
};

struct Scenario
{
    std::string file;
    std::vector<ScenarioStep> steps;
};

// Limits of a scenario file. Numbers beyond them are refused where the file is read, so a step never
// asks for more frames than a run can count.
inline constexpr std::size_t MaxScenarioFileBytes = 16u << 20;
inline constexpr std::size_t MaxScenarioLineBytes = 65536;
inline constexpr long long MaxScenarioFrames = 10000000;
// Any number of seconds (a step, a hold, a drag, a wait for a log line): one day of game time.
inline constexpr int MaxScenarioSeconds = 86400;
// Each coordinate of an [x, y] screen point or move, in pixels, either way from zero.
inline constexpr double MaxScreenPixels = 1000000.0;

// Reads a JSON Lines scenario. Blank lines are skipped. On a fault returns nothing and sets `error` to
// "FILE:LINE: why" (bad JSON, not an object, unknown step, a value of the wrong type or out of range,
// a repeated key, a NUL byte, a line longer than MaxScenarioLineBytes; line 0 for the file itself:
// unreadable or larger than MaxScenarioFileBytes).
std::optional<Scenario> ReadScenario(const std::string& path, std::string& error);
std::optional<Scenario> ParseScenario(const std::string& text, const std::string& file, std::string& error);
} // namespace Kestrune::App
