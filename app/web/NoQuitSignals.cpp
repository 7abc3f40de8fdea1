// A page has no process signals: its hide is the quit notice (WebPage). The host still asks.
#include "app/QuitSignals.h"

namespace Kestrune::App
{
void InstallQuitSignals() {}

int CaughtQuitSignal()
{
    return 0;
}

int ExitCodeAfterSignals(int code)
{
    return code;
}
} // namespace Kestrune::App
