// The game in a browser page: the host on the virtual file system's assets, the page's canvas and
// events (WebPage), and the browser's frame callback running the game's fixed steps (FixedSteps).
// Page parameters: `?debug` gives the debug keys and panel and the page's probes (WebProbe.h);
// `?stats` logs the frame times once a second, as the window's --frame-stats does.
#include "app/DebugSwitch.h"
#include "app/GameHost.h"
#include "app/GameStateReport.h"
#include "app/web/FixedSteps.h"
#include "app/web/WebPage.h"
#include "app/web/WebProbe.h"
#include "app/window/FrameStats.h"
#include "core/SplashScreen.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/WebFiles.h"
#include "engine/ui/Slider.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuManager.h"

#include <cmath>
#include <cstdio>
#include <emscripten/emscripten.h>
#include <utility>

namespace Kestrune::App
{
namespace
{
// Where index.html's preloading puts the assets and the interface font.
constexpr const char* AssetsFolder = "/assets";
constexpr const char* FontFile = "/fonts/DejaVuSans.ttf";
constexpr const char* DataFolder = "/data";

EM_JS(int, HasPageParameter, (const char* name),
      { return new URLSearchParams(location.search).has(UTF8ToString(name)) ? 1 : 0; });

// The page's loading bar (index.html): a fraction, then -1 once the start menu is up.
EM_JS(void, ShowLoadProgress, (double fraction), {
    if (Module.kestruneProgress) Module.kestruneProgress(fraction);
});

struct WebSession
{
    explicit WebSession(HostOptions options) : host(std::move(options)), page(host) {}

    GameHost host;
    WebPage page;
    FixedSteps steps{1.0 / 60.0};
    FrameStats stats;
    bool frameStats = false;
    bool started = false; // the start menu has been shown
    double shownProgress = -2.0;
};

bool StartMenuIsOpen()
{
    const auto* menus = Loomwork::UI::MenuSystem::MenuManager::Instance();
    Loomwork::UI::MenuSystem::Menu* start = nullptr;
    return menus && menus->TryGetMenu("Start", start) && start->IsOpen();
}

// The splash's progress while it loads the first game scene, as its slider shows it.
void FollowSplash(WebSession& session)
{
    if (session.started) return;
    Engine::Runtime& runtime = session.host.Runtime();
    double progress = session.shownProgress < 0.0 ? 0.0 : session.shownProgress;
    if (const auto* splash = runtime.Scenes().FindFirst<Loomwork::Core::SplashScreen>())
        if (const Engine::Slider* slider = splash->slider.Get()) progress = slider->NormalizedValue();
    if (StartMenuIsOpen())
    {
        session.started = true;
        progress = -1.0;
        Engine::Log::Info("Start menu shown");
    }
    if (std::abs(progress - session.shownProgress) < 0.005) return;
    session.shownProgress = progress;
    ShowLoadProgress(progress);
}

void Frame(void* arg)
{
    WebSession& session = *static_cast<WebSession*>(arg);
    GameHost& host = session.host;
    const double begun = emscripten_get_now() / 1000.0;
    session.page.UpdateSize();
    const int steps = session.steps.Advance(begun);
    for (int i = 0; i < steps && !host.IsQuitting(); ++i)
    {
        host.StepFrame(static_cast<float>(session.steps.StepSeconds()));
        session.page.FrameStepped();
    }
    // Nothing reads the kept lines here; a long game would pile them up.
    host.DropNewLines();
    if (steps > 0) session.page.Draw();
    FollowSplash(session);
    if (session.frameStats)
    {
        const double now = emscripten_get_now() / 1000.0;
        session.stats.AddFrame(now - begun, now);
        if (session.stats.IsReportDue(now))
            Engine::Log::Info(session.stats.TakeReport(now, CountAliveEnemies()));
    }
    // The framework has saved on the quit notice; the page is going.
    if (host.IsQuitting()) emscripten_cancel_main_loop();
}

// Starts the game on the page; false when it cannot (the page shows why).
bool Start()
{
    HostOptions options;
    options.assetsDir = AssetsFolder;
    options.dataDir = DataFolder;
    options.frameSeconds = 1.0f / 60.0f;
    // Every line to the browser's console, colour tags dropped.
    options.echo = LogEcho::All;
    options.tags = ColourTags::Strip;
    const bool debug = HasPageParameter("debug") != 0;
    // The page lives until it is closed: so does the session (the frame callback holds it).
    auto* session = new WebSession(options);
    session->frameStats = HasPageParameter("stats") != 0;
    ServeDebugControl(session->host.Runtime(), debug);
    if (!session->page.Open(FontFile)) return false;
    if (debug) WatchFromThePage(session->host, session->page);
    // Before the first scene: the sound device cannot replace the silent back end once the game's
    // audio sources exist. The browser keeps the new audio context suspended until the player's first
    // press, key or touch on the page, when emscripten's OpenAL resumes it.
    session->host.Runtime().Service<Engine::AudioSystem>().OpenDevice();
    if (!session->host.LoadFirstScene(""))
    {
        WebPage::ShowMessage("The game's first scene did not load (the browser's console says why).");
        return false;
    }
    std::fflush(stdout);
    // 0 frames a second: the browser's frame callback paces the loop.
    emscripten_set_main_loop_arg(Frame, session, 0, 0);
    return true;
}
} // namespace
} // namespace Kestrune::App

int main()
{
    // The stores read their files as they open: the folder's files come from IndexedDB first. Without
    // IndexedDB (false) the game still starts, its values kept for this page only.
    Engine::WebFiles::Mount(Kestrune::App::DataFolder, [](bool) { Kestrune::App::Start(); });
    return 0;
}
