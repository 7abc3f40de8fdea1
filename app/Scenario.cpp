#include "app/Scenario.h"

#include "app/cli/ShownText.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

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

bool IsNumberIn(const nlohmann::json& v, double min, double max)
{
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && d >= min && d <= max;
}

bool IsPoint(const nlohmann::json& v)
{
    return v.is_array() && v.size() == 2 && IsNumberIn(v[0], -MaxScreenPixels, MaxScreenPixels) &&
           IsNumberIn(v[1], -MaxScreenPixels, MaxScreenPixels);
}

bool IsTarget(const nlohmann::json& v)
{
    if (v.is_string()) return !v.get<std::string>().empty();
    return IsPoint(v);
}

// Parses one line; false when it is not JSON or an object repeats a key (the JSON reader would keep
// the last one silently). `repeated` names the key.
bool ParseLine(const std::string& line, nlohmann::json& out, std::string& repeated)
{
    std::vector<std::set<std::string>> keys; // one set per object being read
    const auto watch = [&keys, &repeated](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed)
    {
        if (event == nlohmann::json::parse_event_t::object_start)
            keys.emplace_back();
        else if (event == nlohmann::json::parse_event_t::object_end && !keys.empty())
            keys.pop_back();
        else if (event == nlohmann::json::parse_event_t::key && !keys.empty() && repeated.empty() &&
                 !keys.back().insert(parsed.get<std::string>()).second)
            repeated = parsed.get<std::string>();
        return true;
    };
    out = nlohmann::json::parse(line, watch, false);
    return !out.is_discarded() && repeated.empty();
}

std::string CheckShape(const nlohmann::json& v, Shape shape)
{
    switch (shape)
    {
    case Shape::Count:
        return v.is_number_integer() && IsNumberIn(v, 0, MaxScenarioFrames)
                   ? ""
                   : "expected a whole number of frames from 0 to " + std::to_string(MaxScenarioFrames);
    case Shape::Seconds:
        return IsNumberIn(v, 0.0, MaxScenarioSeconds)
                   ? ""
                   : "expected a number of seconds from 0 to " + std::to_string(MaxScenarioSeconds);
    case Shape::Text:
        return v.is_string() ? "" : "expected a string";
    case Shape::Bool:
        return v.is_boolean() ? "" : "expected true or false";
    case Shape::True:
        return v.is_boolean() && v.get<bool>() ? "" : "expected true";
    case Shape::Target:
        return IsTarget(v) ? "" : "expected an object path or [x, y] screen pixels (each within ±1000000)";
    case Shape::Pair:
        return IsPoint(v) ? "" : "expected [x, y] screen pixels (each within ±1000000)";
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
            why = "unknown option " + ShownText(key) + " for step \"" + kind + "\"";
        if (!why.empty()) return why.rfind("unknown", 0) == 0 ? why : "\"" + key + "\": " + why;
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
        if (line.size() > MaxScenarioLineBytes)
            return fail("the line is longer than " + std::to_string(MaxScenarioLineBytes) + " bytes");
        // The JSON reader stops at a NUL byte and would take the line's text before it as the whole line.
        if (const std::size_t nul = line.find('\0'); nul != std::string::npos)
            return fail("a NUL byte at column " + std::to_string(nul + 1));
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        nlohmann::json obj;
        std::string repeated;
        if (!ParseLine(line, obj, repeated))
            return fail(repeated.empty() ? "not valid JSON"
                                         : "the key " + ShownText(repeated) + " appears twice");
        if (!obj.is_object() || obj.empty())
            return fail("a step must be a JSON object such as {\"frames\": 10}");
        const StepRule* rule = nullptr;
        for (const StepRule& r : kSteps)
            if (obj.contains(r.kind))
            {
                rule = &r;
                break;
            }
        if (!rule) return fail("unknown step " + ShownText(obj.begin().key()));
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
    // Read in pieces up to the cap (a pipe has no size to check beforehand).
    std::string text;
    char buffer[65536];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0)
    {
        text.append(buffer, static_cast<std::size_t>(file.gcount()));
        if (text.size() > MaxScenarioFileBytes)
        {
            error = path + ":0: the scenario file is larger than " +
                    std::to_string(MaxScenarioFileBytes >> 20) + " MiB";
            return std::nullopt;
        }
    }
    return ParseScenario(text, path, error);
}
} // namespace Kestrune::App
