#pragma once

namespace Kestrune::App
{
// How many fixed game steps each of the browser's frame callbacks runs. The real time since the last
// callback is banked and spent in steps of `stepSeconds`, so the game always advances by the same
// step and keeps to real time over a run. A callback a little early still takes its step (up to an
// eighth of a step is borrowed from the next one), so a display refreshing at the step's own rate
// gives one step a frame instead of an alternation of none and two. After a stall (a hidden tab, a
// very slow frame) at most `maxSteps` run and the rest of the backlog is dropped: the game slows down
// rather than spending ever longer frames catching up. The default cap is a third of a second of
// 60 steps a second, where the desktop's frame clock caps a frame's time too.
class FixedSteps
{
public:
    explicit FixedSteps(double stepSeconds, int maxSteps = 20);

    // The steps to run for a callback at `nowSeconds` on a real-time clock; the first call runs one.
    // A clock that goes back counts as no time.
    int Advance(double nowSeconds);
    double StepSeconds() const { return _step; }

private:
    double _step;
    int _maxSteps;
    double _banked = 0.0;
    double _last = 0.0;
    bool _started = false;
};
} // namespace Kestrune::App
