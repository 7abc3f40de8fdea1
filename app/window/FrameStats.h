#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Kestrune::App
{
// Frame times of a windowed run, reported once a second as
// "frame-stats fps=F avg_ms=A p99_ms=P max_ms=M enemies=E" and summed up at the end. A frame's time
// is its work (events, the game's frame, drawing, presenting) without the wait for the next frame,
// so it shows the headroom left at the target rate; fps counts the frames of the second.
// Adding a frame allocates only when a second holds more frames than any second before.
class FrameStats
{
public:
    FrameStats();

    // One frame that took `workSeconds`, ending at `nowSeconds` on the real-time clock.
    void AddFrame(double workSeconds, double nowSeconds);
    // True when a second or more has passed since the first frame or the last report.
    bool IsReportDue(double nowSeconds) const;
    // The line for the frames since the last report (then starts a new second); `enemies` is the
    // number alive now.
    std::string TakeReport(double nowSeconds, int enemies);
    // "frame-stats summary frames=N seconds=S fps=F avg_ms=A p99_ms=P max_ms=M max_enemies=E
    // peak_rss_mb=R" over the whole run; the p99 of the run is read from 0.1 ms bins.
    std::string Summary(double nowSeconds, long peakResidentKilobytes) const;
    std::uint64_t FrameCount() const { return _runFrames; }

    // Width of a summary bin and the time of the last one (slower frames all land in it), ms.
    static constexpr double BinMilliseconds = 0.1;
    static constexpr std::size_t BinCount = 5000;

private:
    std::vector<double> _second; // this second's frame times, ms; sorted when reported
    double _secondStart = -1.0;
    double _runStart = -1.0;
    std::uint64_t _runFrames = 0;
    double _runTotalMs = 0.0;
    double _runMaxMs = 0.0;
    int _maxEnemies = 0;
    std::array<std::uint32_t, BinCount> _bins{};
};
} // namespace Kestrune::App
