#include "app/sim/LevelRecord.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace Kestrune::App
{
std::string LevelRecord::ToJsonLine() const
{
    // nlohmann keeps insertion order only with ordered_json: the line reads in the documented order.
    nlohmann::ordered_json line;
    line["level"] = level;
    line["result"] = won ? "Win" : "Lose";
    line["waves"] = waves;
    line["kills"] = kills;
    line["money"] = money;
    line["purchases"] = purchases;
    line["merges"] = merges;
    line["sim_seconds"] = std::round(simSeconds * 100.0) / 100.0;
    if (withStats)
    {
        line["objects"] = liveObjects;
        line["peak_mb"] = std::round(peakMegabytes * 10.0) / 10.0;
    }
    return line.dump();
}
} // namespace Kestrune::App
