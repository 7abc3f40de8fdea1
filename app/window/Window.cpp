#include "app/window/Window.h"

#include "app/GameHost.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "app/cli/NumberOptions.h"
#include "app/window/FramePacer.h"
#include "app/window/FrameStats.h"
#include "app/window/GameWindow.h"
#include "app/window/LinkOpener.h"
#include "battle/enemies/Enemy.h"
#include "battle/enemies/EnemyManager.h"
#include "battle/health/Health.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/render/gl/GlContext.h"
#include "engine/scene/SceneManager.h"

#include <CLI/CLI.hpp>
#include <SDL.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sys/resource.h>

namespace Kestrune::App
{
namespace
{
// Enemies of the battle scene that are active and not dead.
int CountAliveEnemies()
{
    const World::EnemyManager* manager = World::EnemyManager::Instance();
    if (!manager) return 0;
    int alive = 0;
    for (const Engine::Ref<World::Enemy>& enemy : manager->AllEnemies())
        if (enemy && enemy->IsActiveAndEnabled() && enemy->health && enemy->health->IsAlive()) ++alive;
    return alive;
}

long PeakResidentKilobytes()
{
    rusage usage{};
    return ::getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
}

void PrintLine(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// One windowed run: the frame hooks around every frame of the host, and the loop.
class WindowSession
{
public:
    WindowSession(GameHost& host, GameWindow& window, const WindowOptions& options)
        : _host(host), _window(window), _options(options), _pacer(SDL_GetPerformanceFrequency())
    {
    }

    int Run(const Scenario* scenario);
    bool OpenLink(const std::string& url) { return _links.Open(url); }
    void BeforeFrame();
    void AfterFrame();

private:
    double Seconds(std::uint64_t ticks) const
    {
        return static_cast<double>(ticks) / static_cast<double>(_pacer.TicksPerSecond());
    }
    int TargetFrameRate() { return _host.Runtime().Clock().TargetFrameRate(); }
    void WaitForNextFrame();

    GameHost& _host;
    GameWindow& _window;
    const WindowOptions& _options;
    FramePacer _pacer;
    FrameStats _stats;
    LinkOpener _links;
    bool _frameBegun = false;
    bool _captureThisFrame = false;
    int _captured = 0; // 1 saved, -1 failed
};

void WindowSession::BeforeFrame()
{
    // Frames a script steps begin here; the window's own loop has begun its frame already.
    if (!_frameBegun) _pacer.BeginFrame(SDL_GetPerformanceCounter(), TargetFrameRate());
    _frameBegun = false;
    Engine::Runtime& runtime = _host.Runtime();
    _window.PumpEvents(runtime);
    // The quit notice goes out at once (the framework saves); the frame under way still runs.
    if (_window.CloseRequested()) _host.Quit();
    if (_options.beforeFrame) _options.beforeFrame(_host);
}

void WindowSession::AfterFrame()
{
    _window.Draw(_host.Runtime());
    if (_captureThisFrame)
    {
        _captureThisFrame = false;
        _captured = _window.SaveScreenshot(_options.screenshot) ? 1 : -1;
    }
    _window.Present();
    _links.Reap();
    if (_options.frameStats)
    {
        const std::uint64_t now = SDL_GetPerformanceCounter();
        _stats.AddFrame(_pacer.SecondsSinceFrameStart(now), Seconds(now));
        if (_stats.IsReportDue(Seconds(now))) PrintLine(_stats.TakeReport(Seconds(now), CountAliveEnemies()));
    }
    WaitForNextFrame();
}

void WindowSession::WaitForNextFrame()
{
    if (_host.Runtime().App().IsQuitting()) return;
    const std::uint64_t tps = _pacer.TicksPerSecond();
    for (;;)
    {
        const std::uint64_t left = _pacer.TicksUntilNextFrame(SDL_GetPerformanceCounter());
        if (left == 0) return;
        // Sleep for the bulk and spin the last millisecond, which a sleep would overshoot.
        const std::uint64_t ms = left * 1000 / tps;
        if (ms > 1) SDL_Delay(static_cast<std::uint32_t>(ms - 1));
    }
}

int WindowSession::Run(const Scenario* scenario)
{
    Engine::Runtime& runtime = _host.Runtime();
    if (runtime.Scenes().LoadedScenes().empty() && !_host.LoadFirstScene("")) return 2;
    int code = 0;
    if (scenario) code = ScenarioRunner(_host).Run(*scenario);
    const double start = runtime.Clock().UnscaledTime();
    const bool fixedStep = !_options.screenshot.empty();
    while (code == 0 && _captured == 0 && !runtime.App().IsQuitting())
    {
        if (fixedStep && runtime.Clock().UnscaledTime() - start + 1e-9 >= _options.after)
            _captureThisFrame = true;
        const float real = _pacer.BeginFrame(SDL_GetPerformanceCounter(), TargetFrameRate());
        _frameBegun = true;
        _host.StepFrame(fixedStep ? _host.Options().frameSeconds : real);
        // Nothing reads the kept lines once the script is over; a long game would pile them up.
        _host.DropNewLines();
    }
    if (code == 0 && !_options.screenshot.empty() && _captured != 1)
    {
        if (_captured == 0) Engine::Log::Error("The game ended before the screenshot was taken");
        code = 1;
    }
    if (_captured == 1) Engine::Log::Info("Screenshot saved: " + _options.screenshot);
    _host.Quit();
    if (_options.frameStats)
        PrintLine(_stats.Summary(Seconds(SDL_GetPerformanceCounter()), PeakResidentKilobytes()));
    return code;
}
} // namespace

void AddWindowOptions(CLI::App& command, WindowOptions& options)
{
    CLI::Option* screenshot = command
                                  .add_option("--screenshot", options.screenshot,
                                              "Save the frame as this PNG after --after seconds, then exit")
                                  ->check(NotEmpty());
    command
        .add_option("--after", options.after, "Seconds of game time before the screenshot (after the script)")
        ->capture_default_str()
        ->check(FiniteNumber(0.0, MaxScenarioSeconds))
        ->needs(screenshot);
    command.add_option("--script", options.script, "Scenario played in the window first")
        ->check(CLI::ExistingFile);
    command.add_flag("--frame-stats", options.frameStats,
                     "Print frame times once a second and a summary at exit");
}

bool NeedsWindow(const WindowOptions& options)
{
    return !options.screenshot.empty() || !options.script.empty() || options.frameStats;
}

bool HasDisplay(std::string& whyNot)
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland))
    {
        whyNot = "DISPLAY and WAYLAND_DISPLAY are not set";
        return false;
    }
    const bool hasX11 = x11 && *x11, hasWayland = wayland && *wayland;
    const std::string named =
        hasX11 ? std::string("DISPLAY=") + x11 : std::string("WAYLAND_DISPLAY=") + wayland;
    // Only the kind of display named is tried: another kind's library would print its own complaint.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if ((!chosen || !*chosen) && hasX11 != hasWayland)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, hasX11 ? "x11" : "wayland");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        whyNot = named + " cannot be opened: " + SDL_GetError();
        return false;
    }
    // With the real display out of reach SDL may pick a driver that draws into nothing: a window
    // there would run unseen and never be closed.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name == "offscreen" || name == "dummy")
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        whyNot = "SDL's " + name + " video driver shows nothing";
        return false;
    }
    // Video stays up for the window: closing the display's last connection here makes a bare X server
    // (Xvfb without a desktop) reset, and the window's own connection could come in during the reset.
    return true;
}

bool HasDisplay()
{
    std::string whyNot;
    return HasDisplay(whyNot);
}

bool CanOpenGlWindow(std::string& why)
{
    // Video stays up from here on, as RunWindowed keeps it (see there).
    static const bool videoKept = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!videoKept)
    {
        why = std::string("the video system did not start (") + SDL_GetError() + ")";
        return false;
    }
    // The probe's own error line is not wanted: the caller says it once, its own way.
    Engine::LogCapture quiet;
    Engine::GlContext probe;
    if (probe.CreateOffscreen(16, 16)) return true;
    why = probe.FailureReason();
    return false;
}

int RunWindowed(GameHost& host, const WindowOptions& options, std::string* whyNoWindow)
{
    if (!(options.after >= 0.0) || !std::isfinite(options.after))
    {
        std::fprintf(stderr, "error: the screenshot time must be zero or more seconds\n");
        return 2;
    }
    std::optional<Scenario> scenario;
    if (!options.script.empty())
    {
        std::string error;
        scenario = ReadScenario(options.script, error);
        if (!scenario)
        {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            return 2;
        }
    }
    // Whoever watches a window's output (a terminal, a test driving the mouse) reads it as it comes.
    std::fflush(stdout);
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    // SDL unloads the display libraries (X, GL) when its video stops, and what they allocated once
    // then reads as leaked to a leak checker. The window lasts as long as the process anyway, so video
    // stays up until exit.
    static const bool videoKept = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    (void)videoKept;
    GameWindow window;
    // The opening's faults make the one line the caller prints, so the terminal does not get them twice.
    const LogEcho echo = host.Options().echo;
    host.SetEcho(LogEcho::Nothing);
    host.DropNewLines();
    const bool opened = window.Open(host.Runtime(), "Kestrune");
    host.SetEcho(echo);
    if (!opened)
    {
        const std::vector<std::string> lines = host.TakeNewLines();
        if (whyNoWindow) *whyNoWindow = lines.empty() ? "the window did not open" : lines.back();
        return WindowDidNotOpen;
    }
    host.Runtime().Service<Engine::AudioSystem>().OpenDevice();
    WindowSession session(host, window, options);
    // The hooks and the opener reach into the session: both go before it does.
    host.SetFrameHooks([&session] { session.BeforeFrame(); }, [&session] { session.AfterFrame(); });
    host.Runtime().App().SetLinkOpener([&session](const std::string& url) { return session.OpenLink(url); });
    const int code = session.Run(scenario ? &*scenario : nullptr);
    host.Runtime().App().SetLinkOpener({});
    host.SetFrameHooks({}, {});
    return code;
}
} // namespace Kestrune::App
