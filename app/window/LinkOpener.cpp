/*
 * Hands web addresses to a separate opener process and keeps the id of each process it starts
 * until that process has ended. An accepted Open first sweeps out finished children, then spawns
 * and records a new one. The destructor makes one last sweep without waiting, so children still
 * running are left to finish.
 */
#include "app/window/LinkOpener.h"

#include "engine/app/Application.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace Kestrune::App
{
LinkOpener::~LinkOpener()
{
    Reap();
}

bool LinkOpener::Open(const std::string& url)
{
    if (!Engine::Application::IsWebAddress(url))
    {
        Engine::Log::Warning("Only http and https links open in the browser: " + url);
        return false;
    }
    Reap();
    std::string program = Program;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number itself, so the message below is built from the result
    // and not from errno.
    const int error = ::posix_spawnp(&child, Program, nullptr, nullptr, argv, environ);
    if (error != 0)
    {
        Engine::Log::Warning(std::string("Could not start ") + Program + " for " + url + ": " +
                             std::strerror(error));
        return false;
    }
    _children.push_back(child);
    return true;
}

void LinkOpener::Reap()
{
    std::erase_if(_children,
                  [](pid_t child)
                  {
                      int status = 0;
                      const pid_t done = ::waitpid(child, &status, WNOHANG);
                      return done == child || done < 0; // ended, or no longer ours to wait for
                  });
}
} // namespace Kestrune::App
