#include "app/Scenario.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Kestrune::App
{
namespace
{
// Each step names its argument shape; a step is known when its key is listed here.
enum class Shape
{
    Count,   // a whole number >= 0
    Seconds, // a number >= 0
    Text,    // a string
    Bool,    // true or false
    Target,  // an object path or [x, y]
    Pair,    // [dx, dy]
    True,    // must be true
};

struct StepRule
{
    const char* kind;
    Shape shape;
};

// In order of precedence: "hold" is also an option of "key" and "drag", and "seconds" an option of
// "hold" and "drag", so those two are the step only when nothing earlier names the line.
constexpr StepRule kSteps[] = {
    {"drag", Shape::Target},  {"key", Shape::Text},        {"until_log", Shape::Text},
    {"tap", Shape::Target},   {"click", Shape::Target},    {"swipe", Shape::Pair},
    {"pointer", Shape::Pair}, {"frames", Shape::Count},    {"focus", Shape::Bool},
    {"quit", Shape::True},    {"dump", Shape::Text},       {"state", Shape::True},
    {"hold", Shape::Target},  {"seconds", Shape::Seconds},
};

bool IsTarget(const nlohmann::json& v)
{
    if (v.is_string()) return !v.get<std::string>().empty();
    return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
}

std::string CheckShape(const nlohmann::json& v, Shape shape)
{
    switch (shape)
    {
    case Shape::Count:
        return v.is_number_integer() && v.get<long long>() >= 0
                   ? ""
                   : "expected a whole number of frames, 0 or more";
    case Shape::Seconds:
        return v.is_number() && v.get<double>() >= 0.0 ? "" : "expected a number of seconds, 0 or more";
    case Shape::Text:
        return v.is_string() ? "" : "expected a string";
    case Shape::Bool:
        return v.is_boolean() ? "" : "expected true or false";
    case Shape::True:
        return v.is_boolean() && v.get<bool>() ? "" : "expected true";
    case Shape::Target:
        return IsTarget(v) ? "" : "expected an object path or [x, y] screen pixels";
    case Shape::Pair:
        return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number() ? "" : "expected [x, y]";
    }
    return "";
}

// Optional keys beside the step's own, with their shapes.
std::string CheckModifiers(const std::string& kind, const nlohmann::json& obj)
{
    for (auto it = obj.begin(); it != obj.end(); ++it)
    {
        const std::string& key = it.key();
        if (key == kind) continue;
        std::string why;
        if (kind == "key" && key == "hold")
        {
            const bool ok = it->is_array() &&
                            std::all_of(it->begin(), it->end(), [](const auto& k) { return k.is_string(); });
            why = ok ? "" : "\"hold\" must be a list of key names";
        }
        else if (kind == "until_log" && key == "max_seconds")
            why = CheckShape(*it, Shape::Seconds);
        else if ((kind == "hold" || kind == "drag") && (key == "seconds" || key == "hold"))
            why = CheckShape(*it, Shape::Seconds);
        else if (kind == "drag" && key == "to")
            why = CheckShape(*it, Shape::Target);
        else
            why = "unknown option \"" + key + "\" for step \"" + kind + "\"";
        if (!why.empty())
            return key == kind || why.rfind("unknown", 0) == 0 ? why : "\"" + key + "\": " + why;
    }
    if (kind == "drag" && !obj.contains("to")) return "step \"drag\" needs \"to\"";
    if (kind == "until_log" && !obj.contains("max_seconds"))
        return "step \"until_log\" needs \"max_seconds\"";
    return "";
}
} // namespace

std::optional<Scenario> ParseScenario(const std::string& text, const std::string& file, std::string& error)
{
    Scenario scenario;
    scenario.file = file;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why)
    {
        error = file + ":" + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line))
    {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        nlohmann::json obj = nlohmann::json::parse(line, nullptr, false);
        if (obj.is_discarded()) return fail("not valid JSON");
        if (!obj.is_object() || obj.empty())
            return fail("a step must be a JSON object such as {\"frames\": 10}");
        const StepRule* rule = nullptr;
        for (const StepRule& r : kSteps)
            if (obj.contains(r.kind))
            {
                rule = &r;
                break;
            }
        if (!rule) return fail("unknown step " + obj.begin().key());
        const std::string why = CheckShape(obj[rule->kind], rule->shape);
        if (!why.empty()) return fail("\"" + std::string(rule->kind) + "\": " + why);
        const std::string mod = CheckModifiers(rule->kind, obj);
        if (!mod.empty()) return fail(mod);
        scenario.steps.push_back({rule->kind, std::move(obj), number});
    }
    return scenario;
}

std::optional<Scenario> ReadScenario(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = path + ":0: cannot read the scenario file";
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return ParseScenario(text.str(), path, error);
}
} // namespace Kestrune::App
