/*
 * Passes focus and quit changes on to the Lifecycle once per real change, and lets only http and
 * https addresses reach the link opener.
 */
#include "engine/app/Application.h"

#include "engine/core/Lifecycle.h"
#include "engine/log/Log.h"

#include <cctype>

namespace Engine
{
void Application::SetFocus(bool hasFocus)
{
    if (_hasFocus == hasFocus) return;
    _hasFocus = hasFocus;
    _lifecycle.SendFocus(hasFocus);
}

void Application::Quit()
{
    if (_quitRequested) return;
    // Set before the notice goes out, so a Quit called while the notice is being handled returns
    // at once.
    _quitRequested = true;
    _lifecycle.SendQuit();
}

bool Application::IsWebAddress(std::string_view url)
{
    auto startsWith = [&](std::string_view prefix)
    {
        if (url.size() <= prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    for (const char ch : url)
    {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return false; // no spaces or control characters
    }
    return true;
}

bool Application::OpenLink(std::string_view url)
{
    if (!IsWebAddress(url))
    {
        Log::Warning("Refused to open a link that is not an http or https address: " + std::string(url));
        return false;
    }
    if (!_opener)
    {
        Log::Info("Would open link: " + std::string(url));
        return true;
    }
    return _opener(std::string(url));
}
} // namespace Engine
