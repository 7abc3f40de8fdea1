#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

namespace Kestrune::App
{
// Checks of the command's number options, run on the text before it is converted: a bad value is
// one error line naming the option ("error: --dt: ...") and exit code 2, never a value wrapped,
// cut or taken as infinite.

// A finite decimal number from `min` to `max`, both included.
CLI::Validator FiniteNumber(double min, double max);
// A whole decimal number from `min` to `max`, both included.
CLI::Validator WholeNumber(long long min, long long max);
// A seed: digits only, from 0 to 18446744073709551615 (a sign or anything larger is refused).
CLI::Validator SeedNumber();
// Any text but the empty one (a file name).
CLI::Validator NotEmpty();

} // namespace Kestrune::App
