#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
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

// Reads a JSON Lines scenario. Blank lines are skipped. On a fault returns nothing and sets `error` to
// "FILE:LINE: why" (bad JSON, not an object, unknown step, a value of the wrong type).
std::optional<Scenario> ReadScenario(const std::string& path, std::string& error);
std::optional<Scenario> ParseScenario(const std::string& text, const std::string& file, std::string& error);
} // namespace Kestrune::App
