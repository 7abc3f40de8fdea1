/*
 * Quotes outside text for error lines.
 */
#include "app/cli/ShownText.h"

#include "engine/log/Log.h"

namespace Kestrune::App
{
std::string ShownText(std::string_view text)
{
    // Counted before escaping: 100 bytes show 64 and report 36 more.
    constexpr std::size_t Shown = 64;
    if (text.size() <= Shown) return "\"" + Engine::Log::EscapeControl(text) + "\"";
    return "\"" + Engine::Log::EscapeControl(text.substr(0, Shown)) + "\" (and " +
           std::to_string(text.size() - Shown) + " more bytes)";
}
} // namespace Kestrune::App
