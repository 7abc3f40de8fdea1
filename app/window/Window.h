#pragma once

#include <functional>
#include <string>

namespace CLI
{
class App;
}

namespace Kestrune::App
{
class GameHost;

struct WindowOptions
{
    // PNG written once `after` seconds have passed, then the run ends with 0; empty: play until closed.
    std::string screenshot;
    // Seconds of game time (the frame clock's unscaled time) from the end of the script to the screenshot.
    double after = 0;
    // Scenario played in the window before anything else (its frames have the fixed step); empty: none.
    std::string script;
    // Prints "frame-stats ..." once a second of real time and a summary line at the end.
    bool frameStats = false;
    // Called before each frame, after the window's events are in the Input (a bot makes its moves); it
    // must not step frames itself.
    std::function<void(GameHost&)> beforeFrame;
};

// Adds --screenshot FILE.png, --after SECONDS (needs --screenshot), --script FILE and --frame-stats to a
// command, read into `options` (which must outlive the parse).
void AddWindowOptions(CLI::App& command, WindowOptions& options);
// True when an option asks for something only a window does (a screenshot, a script in the window,
// frame stats).
bool NeedsWindow(const WindowOptions& options);

// True when SDL's video can start on a display that shows something: DISPLAY or WAYLAND_DISPLAY is
// set, the video subsystem opens, and SDL did not settle for its offscreen or dummy driver (which draw
// into nothing). Otherwise false, with `whyNot` saying which, in a few words.
bool HasDisplay(std::string& whyNot);
bool HasDisplay();
// True when the display gives an OpenGL ES 3.0 (or desktop 3.3 core) context; otherwise `why` says what
// failed, in one line. Tried with a small hidden window that is closed again.
bool CanOpenGlWindow(std::string& why);

// What RunWindowed returns when the window could not be opened: the caller may play without one.
constexpr int WindowDidNotOpen = -1;

// Plays the game in a window until it is closed or the game quits; returns the process exit code (0; 1
// when the screenshot could not be taken; 2 for a bad option or a bad script; a failing script's own
// code), or WindowDidNotOpen with `whyNoWindow` (when given) set to the reason, and nothing printed. Opens
// the sound device and loads the first scene of the build list when no scene is loaded yet, so call it before
// loading one: the device cannot be swapped in under live audio sources. Frames follow the real clock, paced
// at the frame clock's target frame rate; screenshot runs and scripts step the host's fixed frame instead, so
// they replay the same way.
int RunWindowed(GameHost& host, const WindowOptions& options, std::string* whyNoWindow = nullptr);
} // namespace Kestrune::App
