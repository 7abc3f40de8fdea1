#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace Kestrune::App
{
// Opens web addresses in the desktop's browser by starting `xdg-open` (found on PATH) with the address
// as its one argument; no shell ever sees the address. The started programs are reaped without
// waiting for them, by Reap and at destruction.
class LinkOpener
{
public:
    LinkOpener() = default;
    ~LinkOpener();
    LinkOpener(const LinkOpener&) = delete;
    LinkOpener& operator=(const LinkOpener&) = delete;

    // Starts the opener for an http or https address; false (warning) for any other text or when the
    // program cannot be started.
    bool Open(const std::string& url);
    // Collects the started programs that have ended; never blocks.
    void Reap();
    // Started programs not yet seen to end.
    std::size_t RunningCount() const { return _children.size(); }

    // Name of the program started, looked up on PATH.
    static constexpr const char* Program = "xdg-open";

private:
    std::vector<pid_t> _children;
};
} // namespace Kestrune::App
