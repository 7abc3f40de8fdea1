#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <string>
#include <string_view>

namespace Engine
{
class Lifecycle;

// Application services: focus and quit notices, opening a link in the browser.
class Application
{
public:
    explicit Application(Lifecycle& lifecycle) : _lifecycle(lifecycle) {}

    bool HasFocus() const { return _hasFocus; }
    // Sends the focus notice to every active component (only when the focus really changes).
    void SetFocus(bool hasFocus);
    // Sends the quit notice to every active component; the caller's loop then ends.
    void Quit();
    bool IsQuitting() const { return _quitRequested; }

    // Opens an http or https address in the browser; anything else is refused with a warning.
    // Without a link opener (headless) it only logs the address that would open.
    bool OpenLink(std::string_view url);
    // The window front end installs one (it must start the browser without a shell).
    void SetLinkOpener(std::function<bool(const std::string&)> opener) { _opener = std::move(opener); }
    static bool IsWebAddress(std::string_view url);

private:
    Lifecycle& _lifecycle;
    std::function<bool(const std::string&)> _opener;
    bool _hasFocus = true;
    bool _quitRequested = false;
};
} // namespace Engine
