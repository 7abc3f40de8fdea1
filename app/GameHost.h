#pragma once

#include "app/log/LogFile.h"
#include "app/log/TerminalStyle.h"
#include "engine/core/Runtime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kestrune::App
{
// Where the host echoes the game's log lines.
enum class LogEcho
{
    All,      // every line to standard output (scenarios read them there)
    Problems, // warnings and errors to standard error
    Errors,   // errors only, to standard error
    Nothing,  // no line (the log file still has them)
};

struct HostOptions
{
    std::string assetsDir;
    std::string dataDir; // empty: the default data folder
    std::uint64_t seed = 1;
    float frameSeconds = 1.0f / 60.0f;
    LogEcho echo = LogEcho::All;
    // How the echoed lines show their colour tags.
    ColourTags tags = ColourTags::Keep;
    // Also write every line to the data folder's kestrune.log (the command's runs do; tests need not).
    bool logFile = false;
    bool readOnly = false; // the stores read the folder and never write to it
};

// One run of the game: the engine runtime set up with the assets, the stores and the log lines
// printed to standard output, plus the lines kept for `until_log`.
class GameHost
{
public:
    explicit GameHost(HostOptions options);
    ~GameHost();

    // Loads the named scene (empty: the first of the build list) at once. False when it failed.
    bool LoadFirstScene(const std::string& sceneName);
    // Runs one frame of `frameSeconds` (the options' fixed step).
    void StepFrame();
    // Runs one frame of `seconds` of real time, with the frame hooks around it. A quit signal caught
    // since the last frame quits first (the frame still runs; loops end on IsQuitting).
    void StepFrame(float seconds);
    // The one way a run ends: the application's quit notice, which the framework answers by saving.
    // Once is enough; later calls do nothing.
    void Quit();
    bool IsQuitting() const;
    // Called around every frame from now on (a window pumps its events before and draws after);
    // empty functions remove them. Whatever the hooks capture must outlive them or be removed first.
    void SetFrameHooks(std::function<void()> before, std::function<void()> after);
    Engine::Runtime& Runtime() { return *_runtime; }
    const HostOptions& Options() const { return _options; }
    // Changes which lines reach the terminal from now on (the log file keeps getting every line).
    void SetEcho(LogEcho echo) { _options.echo = echo; }
    // Log lines written since the last call (for `until_log`).
    std::vector<std::string> TakeNewLines();
    // Forgets the lines kept for TakeNewLines (long runs that never read them).
    void DropNewLines() { _newLines.clear(); }

private:
    HostOptions _options;
    std::uint32_t _sink = 0;
    LogFile _logFile;
    std::vector<std::string> _newLines;
    std::function<void()> _beforeFrame;
    std::function<void()> _afterFrame;
    std::unique_ptr<Engine::Runtime> _runtime;
};
} // namespace Kestrune::App
