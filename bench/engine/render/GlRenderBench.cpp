// The old SDL 2D drawing path against the GL renderer on the same battle, under a display (Xvfb with
// Mesa's llvmpipe is the reference): one drawn frame, waited for until the driver has finished it.
#include "bench/engine/render/DrawingScene.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonSceneSource.h"
#include "engine/assets/Template.h"
#include "engine/camera/CameraDirector.h"
#include "engine/core/Runtime.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/TextCache.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlFrameRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutSystem.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <epoxy/gl.h>
#include <memory>
#include <vector>

namespace
{
constexpr int Width = 540;
constexpr int Height = 960;

// The Game scene before the start (board, pad, cannons, interface) with `count` Grunt enemies and
// `count` projectiles of the repository's templates spread over the lanes in front of the cannons,
// drawn at the window's 540 x 960.
class DrawnBattle
{
public:
    explicit DrawnBattle(int count)
    {
        if (!LoadDrawingScene(_runtime, Width, Height)) return;
        auto& assets = _runtime.Service<Engine::AssetDatabase>();
        Engine::Template grunt;
        Engine::Template projectile;
        if (!assets.LoadTemplate("templates/battle/enemies/Grunt.json", grunt) ||
            !assets.LoadTemplate("templates/battle/effects/Projectile.json", projectile))
            return;
        const Engine::Quaternion facingWall = Engine::Quaternion::Euler(0, 180, 0);
        // Ten columns across the lanes, as many rows as it takes towards the spawn.
        for (int i = 0; i < count; ++i)
        {
            const float x = -1.8f + 0.4f * static_cast<float>(i % 10);
            const float z = 6.0f + 0.5f * static_cast<float>(i / 10);
            grunt.Clone({x, 0, z}, facingWall);
            // Above the crowd (its colliders reach 1.6 high): a shot touching an enemy switches itself
            // off on the first step, and the frame would draw hardly any.
            projectile.Clone({x + 0.2f, 1.85f, z - 2.0f}, Engine::Quaternion::Identity());
        }
        // A quarter of a second: the shots' bursts of sparks (0.2 s) are over, as they are a moment after
        // a shot, and their trails have their steady number of sparks.
        for (int i = 0; i < 15; ++i)
            _runtime.StepFrame();
        _ready = true;
    }
    bool Ready() const { return _ready; }
    Engine::Runtime& Runtime() { return _runtime; }

private:
    Engine::Runtime _runtime;
    bool _ready = false;
};

// Runs `frame` once per iteration, timed by hand so the mean and the 99th percentile of the frames
// are both reported (milliseconds).
template <class F> void TimeFrames(benchmark::State& state, F frame)
{
    // The first frames build the driver's shader variants and the buffers: not what a frame costs.
    for (int i = 0; i < 10; ++i)
        frame();
    std::vector<double> ms;
    ms.reserve(4096);
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        frame();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        ms.push_back(took.count() * 1000.0);
    }
    if (ms.empty()) return;
    double sum = 0;
    for (double v : ms)
        sum += v;
    std::sort(ms.begin(), ms.end());
    state.counters["mean_ms"] = sum / static_cast<double>(ms.size());
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

bool HaveDisplay(benchmark::State& state)
{
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return true;
    state.SkipWithError("needs a display (run under Xvfb)");
    return false;
}

// The old path: FrameRenderer through SDL's own renderer on a hidden window (SDL picks its GL
// back end there, as the window did), finished by reading one pixel back.
void BM_DrawBattleSdl(benchmark::State& state)
{
    if (!HaveDisplay(state)) return;
    const std::uint32_t quiet = Engine::Log::AddSink([](Engine::LogLevel, std::string_view) {});
    {
        DrawnBattle battle(static_cast<int>(state.range(0)));
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_Window* window = SDL_CreateWindow("bench", 0, 0, Width, Height, SDL_WINDOW_HIDDEN);
        SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
        if (!battle.Ready() || !sdl)
        {
            state.SkipWithError("the battle or the SDL renderer failed");
        }
        else
        {
            Engine::FrameRenderer renderer(sdl);
            Uint32 pixel = 0;
            const SDL_Rect one{0, 0, 1, 1};
            TimeFrames(state,
                       [&]
                       {
                           renderer.Draw(battle.Runtime(), Width, Height);
                           SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
                       });
            state.counters["shapes"] = static_cast<double>(renderer.ShapesDrawn());
        }
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
    }
    Engine::Log::RemoveSink(quiet);
}

// The new path: GlFrameRenderer's passes into its multisampled target, finished with glFinish.
void BM_DrawBattleGl(benchmark::State& state)
{
    if (!HaveDisplay(state)) return;
    const std::uint32_t quiet = Engine::Log::AddSink([](Engine::LogLevel, std::string_view) {});
    {
        DrawnBattle battle(static_cast<int>(state.range(0)));
        Engine::GlContext gl;
        const bool made = gl.CreateOffscreen(Width, Height);
        Engine::GlFrameRenderer renderer(gl);
        if (!battle.Ready() || !made || !renderer.Init(Engine::TextCache::FindDefaultFont()))
        {
            state.SkipWithError("the battle or the GL renderer failed");
        }
        else
        {
            renderer.shadows = state.range(1) != 0;
            renderer.samples = static_cast<int>(state.range(2));
            TimeFrames(state,
                       [&]
                       {
                           renderer.Draw(battle.Runtime(), Width, Height);
                           glFinish();
                       });
            state.counters["instances"] = static_cast<double>(renderer.LastStats().instances);
            state.counters["draw_calls"] = static_cast<double>(renderer.LastStats().drawCalls);
            state.counters["triangles"] = static_cast<double>(renderer.LastStats().triangles);
            state.counters["particles"] = static_cast<double>(renderer.LastStats().particles);
        }
    }
    Engine::Log::RemoveSink(quiet);
}

BENCHMARK(BM_DrawBattleSdl)->Arg(100)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBattleGl)
    ->Args({100, 1, -1})
    ->Args({500, 1, -1})
    ->Args({2000, 1, -1})
    ->Args({100, 0, -1})
    ->Args({500, 0, -1})
    ->Args({100, 1, 4})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace
