/*
 * Turns uneven callback times into whole fixed steps, carrying the remainder in a bank between
 * calls.
 */
#include "app/web/FixedSteps.h"

#include <algorithm>
#include <cmath>

namespace Kestrune::App
{
FixedSteps::FixedSteps(double stepSeconds, int maxSteps)
    : _step(stepSeconds > 0.0 && std::isfinite(stepSeconds) ? stepSeconds : 1.0 / 60.0),
      _maxSteps(std::max(maxSteps, 1))
{
}

int FixedSteps::Advance(double nowSeconds)
{
    if (!_started)
    {
        _started = true;
        _last = nowSeconds;
        return 1;
    }
    const double elapsed = nowSeconds - _last;
    _last = nowSeconds;
    if (elapsed > 0.0 && std::isfinite(elapsed)) _banked += elapsed;
    const double early = _step / 8.0;
    // With 60 steps a second, 15 ms plus the 2.1 ms allowance still gives one step; the bank then
    // holds about -1.7 ms, repaid by later callbacks.
    const auto due = static_cast<int>(std::floor((_banked + early) / _step));
    if (due > _maxSteps)
    {
        _banked = 0.0;
        return _maxSteps;
    }
    _banked -= due * _step;
    return due;
}
} // namespace Kestrune::App
