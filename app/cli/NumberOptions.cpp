/*
 * Builds the CLI11 validators behind the command's options. Each one parses the text on its own
 * and returns an empty string to accept it or the message to refuse it; the text itself is left
 * unchanged. The lambdas capture their bounds and range wording by value, because they run after
 * the function that made them has returned.
 */
#include "app/cli/NumberOptions.h"

#include "app/cli/ShownText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace Kestrune::App
{
namespace
{
// Words a bound for messages, to six significant digits: 0.5 stays "0.5" and 1000000 becomes
// "1e+06". The check itself compares the unrounded bounds.
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The whole text as one number, or false (empty, trailing text, out of a double's range).
bool TryParseDouble(const std::string& text, double& value)
{
    // Without this an empty text would pass as 0: strtod reads nothing and leaves `end` at the
    // start, which is also the text's end.
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}
} // namespace

CLI::Validator FiniteNumber(double min, double max)
{
    const std::string range = "a finite number from " + Number(min) + " to " + Number(max);
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string
        {
            double value = 0.0;
            // strtod reads "nan" and turns "1e999" into infinity, so parsing alone is not enough.
            // NaN would also slip past both comparisons, as each is false for it.
            if (!TryParseDouble(text, value) || !std::isfinite(value) || value < min || value > max)
                return ShownText(text) + " is not " + range;
            return "";
        },
        "NUMBER " + Number(min) + "-" + Number(max));
}

CLI::Validator WholeNumber(long long min, long long max)
{
    const std::string range = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string
        {
            long long value = 0;
            // from_chars stops at the first character that does not fit, so "12abc" leaves `end`
            // at the "a" and is refused; a number too large for long long sets `error`.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min ||
                value > max)
                return ShownText(text) + " is not " + range;
            return "";
        },
        "INT " + std::to_string(min) + "-" + std::to_string(max));
}

CLI::Validator SeedNumber()
{
    return CLI::Validator(
        [](std::string& text) -> std::string
        {
            std::uint64_t value = 0;
            // The digit test refuses signs and spaces, while from_chars catches overflow:
            // 18446744073709551616 is all digits but one too large.
            const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (!digits || error != std::errc() || end != text.data() + text.size())
                return ShownText(text) + " is not a whole number from 0 to 18446744073709551615";
            return "";
        },
        "UINT64");
}

CLI::Validator NotEmpty()
{
    return CLI::Validator(
        [](std::string& text) -> std::string
        { return text.empty() ? std::string("an empty name is not a file") : std::string(); },
        "FILE");
}
} // namespace Kestrune::App
