#pragma once

#include <string>

namespace Kestrune::App
{
// Checks a --data-dir value before the stores open it: an existing folder must be readable (one that
// cannot be written is played from, the stores warn), a missing one is created. False with `error` set (one line) otherwise.
bool PrepareDataFolder(const std::string& path, std::string& error);

// A fresh folder under the system's temporary folder, removed with this object.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // Empty when it could not be made.
    const std::string& Path() const { return _path; }

private:
    std::string _path;
};
} // namespace Kestrune::App
