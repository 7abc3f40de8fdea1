#include "app/QuitSignals.h"

#include <SDL_hints.h>
#include <csignal>
#include <initializer_list>

namespace Kestrune::App
{
namespace
{
volatile std::sig_atomic_t s_caught = 0;

void NoteQuitSignal(int signal)
{
    s_caught = signal;
}
} // namespace

void InstallQuitSignals()
{
    struct sigaction action = {};
    action.sa_handler = NoteQuitSignal;
    sigemptyset(&action.sa_mask);
    // Restarted calls: a read or a sleep in progress goes on; the frame loop sees the note next frame.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGHUP, SIGTERM, SIGINT})
        sigaction(signal, &action, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
    // The window's library would otherwise put its own handlers in (a close request on SIGINT and
    // SIGTERM only, none for SIGHUP).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

int CaughtQuitSignal()
{
    return s_caught;
}

int ExitCodeAfterSignals(int code)
{
    const int signal = s_caught;
    return signal != 0 ? 128 + signal : code;
}
} // namespace Kestrune::App
