/*
 * Owns one run of the game, from opening the log and stores to stepping frames and quitting. Log
 * lines flow through a single sink into the kept lines, the log file and, filtered by the echo
 * setting, the terminal. The sink is added before the runtime is made and removed after it is
 * destroyed, so lines logged during start and teardown pass through it too.
 */
#include "app/GameHost.h"

#include "app/EngineServices.h"
#include "app/QuitSignals.h"
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/Storage.h"

#include <cstdio>
#include <utility>

namespace Kestrune::App
{
GameHost::GameHost(HostOptions options) : _options(std::move(options))
{
    std::string logError;
    if (_options.logFile && !_logFile.Open(Engine::DataDirectory::Resolve(_options.dataDir), logError))
        std::fprintf(stderr, "warning: %s\n", logError.c_str());
    _sink = Engine::Log::AddSink(
        [this](Engine::LogLevel level, std::string_view text)
        {
            _newLines.emplace_back(text);
            _logFile.Write(level, text);
            // Read anew for every line, so SetEcho takes effect at once. A warning, for example,
            // goes to stdout under All, to stderr under Problems, and is dropped under Errors.
            const LogEcho echo = _options.echo;
            if (echo == LogEcho::Nothing) return;
            if (echo == LogEcho::Errors && level != Engine::LogLevel::Error) return;
            if (echo == LogEcho::Problems && level == Engine::LogLevel::Info) return;
            std::FILE* out = echo == LogEcho::All ? stdout : stderr;
            const std::string line = TerminalLine(level, text, _options.tags);
            std::fwrite(line.data(), 1, line.size(), out);
            std::fputc('\n', out);
        });
    _runtime = std::make_unique<Engine::Runtime>(_options.seed);
    StartEngineServices(*_runtime, _options.assetsDir);
    Engine::Storage& storage = _runtime->Service<Engine::Storage>();
    if (_options.readOnly)
        storage.OpenReadOnly(Engine::DataDirectory::Resolve(_options.dataDir));
    else
        storage.Open(Engine::DataDirectory::Resolve(_options.dataDir));
}

GameHost::~GameHost()
{
    // The runtime goes first, while the sink can still take its last lines. The sink must then be
    // removed because its lambda holds `this`.
    _runtime.reset();
    Engine::Log::RemoveSink(_sink);
    std::fflush(stdout);
}

bool GameHost::LoadFirstScene(const std::string& sceneName)
{
    Engine::SceneManager& scenes = _runtime->Scenes();
    // An empty build list fails the load even when the caller names a scene.
    if (!scenes.Source() || scenes.Source()->BuildList().empty())
    {
        Engine::Log::Error("The build list is empty: no scene to load");
        return false;
    }
    const std::string name = sceneName.empty() ? scenes.Source()->BuildList().front() : sceneName;
    return scenes.LoadSceneNow(name);
}

void GameHost::StepFrame()
{
    StepFrame(_options.frameSeconds);
}

void GameHost::StepFrame(float seconds)
{
    // The caught signal is never reset, so this holds on every later frame too; the check in Quit
    // makes the repeats harmless.
    if (CaughtQuitSignal() != 0) Quit();
    if (_beforeFrame) _beforeFrame();
    _runtime->StepFrame(seconds);
    if (_afterFrame) _afterFrame();
}

void GameHost::Quit()
{
    if (!IsQuitting()) _runtime->App().Quit();
}

bool GameHost::IsQuitting() const
{
    return _runtime->App().IsQuitting();
}

void GameHost::SetFrameHooks(std::function<void()> before, std::function<void()> after)
{
    _beforeFrame = std::move(before);
    _afterFrame = std::move(after);
}

std::vector<std::string> GameHost::TakeNewLines()
{
    std::vector<std::string> out;
    // The swap leaves _newLines empty, so a line is handed out once. Until this or DropNewLines is
    // called, the list keeps growing.
    out.swap(_newLines);
    return out;
}
} // namespace Kestrune::App
