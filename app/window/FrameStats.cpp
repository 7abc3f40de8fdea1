/*
 * Collects frame times twice: in a list for the current second and in running totals with a
 * histogram for the whole run. AddFrame feeds both; once IsReportDue is true, TakeReport turns the
 * list into a line and empties it, while Summary reads only the run's figures. A negative start
 * means not begun, so frames must start at zero or later on the clock.
 */
#include "app/window/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Kestrune::App
{
namespace
{
// Nearest rank: the smallest time that at least 99% of the frames stay within.
std::size_t Rank99(std::size_t count)
{
    // For 10 frames the rank is 10, so index 9, the slowest; for 200 it is 198, index 197.
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(count)));
    return rank == 0 ? 0 : rank - 1;
}
} // namespace

FrameStats::FrameStats()
{
    _second.reserve(256);
}

void FrameStats::AddFrame(double workSeconds, double nowSeconds)
{
    const double ms = std::max(0.0, workSeconds) * 1000.0;
    // Set back by the first frame's work, so the spans include that frame.
    if (_runStart < 0.0) _runStart = nowSeconds - std::max(0.0, workSeconds);
    if (_secondStart < 0.0) _secondStart = _runStart;
    _second.push_back(ms);
    ++_runFrames;
    _runTotalMs += ms;
    _runMaxMs = std::max(_runMaxMs, ms);
    // 16.73 ms falls in bin 167; times past 500 ms are clamped into the last bin, 4999.
    const auto bin = static_cast<std::size_t>(ms / BinMilliseconds);
    ++_bins[std::min(bin, BinCount - 1)];
}

bool FrameStats::IsReportDue(double nowSeconds) const
{
    return _secondStart >= 0.0 && nowSeconds - _secondStart >= 1.0;
}

std::string FrameStats::TakeReport(double nowSeconds, int enemies)
{
    // The run's peak is sampled only here, so Summary knows just the counts given to reports.
    _maxEnemies = std::max(_maxEnemies, enemies);
    const double span = _secondStart >= 0.0 ? nowSeconds - _secondStart : 0.0;
    double total = 0.0, maxMs = 0.0, p99 = 0.0;
    for (double ms : _second)
    {
        total += ms;
        maxMs = std::max(maxMs, ms);
    }
    if (!_second.empty())
    {
        auto nth = _second.begin() + static_cast<std::ptrdiff_t>(Rank99(_second.size()));
        // Only the chosen rank has to be in place; the list may be reordered because it is cleared
        // below.
        std::nth_element(_second.begin(), nth, _second.end());
        p99 = *nth;
    }
    const double count = static_cast<double>(_second.size());
    char line[160];
    std::snprintf(line, sizeof line, "frame-stats fps=%.1f avg_ms=%.2f p99_ms=%.2f max_ms=%.2f enemies=%d",
                  span > 0.0 ? count / span : 0.0, count > 0.0 ? total / count : 0.0, p99, maxMs, enemies);
    _second.clear();
    _secondStart = nowSeconds;
    return line;
}

std::string FrameStats::Summary(double nowSeconds, long peakResidentKilobytes) const
{
    const double span = _runStart >= 0.0 ? nowSeconds - _runStart : 0.0;
    double p99 = 0.0;
    if (_runFrames > 0)
    {
        // Back to a rank counted from 1, to compare with the running count of frames.
        const std::uint64_t rank = Rank99(static_cast<std::size_t>(_runFrames)) + 1;
        std::uint64_t seen = 0;
        for (std::size_t i = 0; i < BinCount; ++i)
        {
            seen += _bins[i];
            if (seen >= rank)
            {
                // The bin's upper edge, but never past the slowest frame really seen.
                p99 = std::min(static_cast<double>(i + 1) * BinMilliseconds, _runMaxMs);
                break;
            }
        }
    }
    const double frames = static_cast<double>(_runFrames);
    char line[224];
    std::snprintf(line, sizeof line,
                  "frame-stats summary frames=%llu seconds=%.1f fps=%.1f avg_ms=%.2f p99_ms=%.2f max_ms=%.2f "
                  "max_enemies=%d peak_rss_mb=%.1f",
                  static_cast<unsigned long long>(_runFrames), span, span > 0.0 ? frames / span : 0.0,
                  frames > 0.0 ? _runTotalMs / frames : 0.0, p99, _runMaxMs, _maxEnemies,
                  static_cast<double>(peakResidentKilobytes) / 1024.0);
    return line;
}
} // namespace Kestrune::App
