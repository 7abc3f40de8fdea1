#pragma once

#include <string>
#include <string_view>

namespace Kestrune::App
{
// Outside text (an option's value, a scenario's key or path) for an error line: quoted, control
// characters escaped, cut after 64 bytes with the count of bytes left out.
std::string ShownText(std::string_view text);
} // namespace Kestrune::App
