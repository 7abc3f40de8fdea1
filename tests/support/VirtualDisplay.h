#pragma once

// A display for tests that open GL windows in-process: the one in DISPLAY when it is set, or else a
// private Xvfb server started once for the test program (it picks a free display number itself and is
// stopped when the program ends, or dies with it).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Testing
{
class VirtualDisplay
{
public:
    // True when a display is there to draw on; starts Xvfb the first time when DISPLAY is unset.
    static bool Ensure()
    {
        static VirtualDisplay display;
        return display._ready;
    }

private:
    VirtualDisplay()
    {
        const char* existing = std::getenv("DISPLAY");
        if (existing && *existing)
        {
            _ready = true;
            return;
        }
        int fds[2];
        if (::pipe(fds) != 0) return;
        _server = ::fork();
        if (_server == 0)
        {
            // The server goes with the test program however that ends (a crash, a leak report's exit).
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0)
            {
                ::dup2(null, STDOUT_FILENO);
                ::dup2(null, STDERR_FILENO);
            }
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (_server < 0)
        {
            ::close(fds[0]);
            return;
        }
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.empty()) return;
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        _ready = true;
    }
    ~VirtualDisplay()
    {
        if (_server > 0)
        {
            ::kill(_server, SIGTERM);
            ::waitpid(_server, nullptr, 0);
        }
    }

    pid_t _server = -1;
    bool _ready = false;
};
} // namespace Testing
