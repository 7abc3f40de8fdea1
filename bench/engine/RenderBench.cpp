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
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutSystem.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{
// The Game scene as the game shows it before the start (board, pad, cannons, interface), with `count`
// Grunt enemies standing in five columns across the lanes, 20 rows deep from the cannons to the wave
// spawn, every one on screen with its health bar.
class DrawnGame
{
public:
    explicit DrawnGame(int count)
    {
        if (!LoadDrawingScene(_runtime)) return;
        auto& assets = _runtime.Service<Engine::AssetDatabase>();
        Engine::Template grunt;
        if (!assets.LoadTemplate("templates/battle/enemies/Grunt.json", grunt)) return;
        const Engine::Quaternion facingWall = Engine::Quaternion::Euler(0, 180, 0);
        for (int i = 0; i < count; ++i)
        {
            const float x = -1.5f + 0.75f * static_cast<float>(i % 5);
            const float z = 6.0f + 0.9f * static_cast<float>(i / 5);
            grunt.Clone({x, 0, z}, facingWall);
        }
        for (int i = 0; i < 3; ++i)
            _runtime.StepFrame();
        _ready = true;
    }
    bool Ready() const { return _ready; }
    Engine::Runtime& Runtime() { return _runtime; }

private:
    Engine::Runtime _runtime;
    bool _ready = false;
};

// An offscreen software renderer: no display needed.
class Offscreen
{
public:
    Offscreen(int width, int height)
        : _surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
          _renderer(_surface ? SDL_CreateSoftwareRenderer(_surface) : nullptr)
    {
    }
    ~Offscreen()
    {
        if (_renderer) SDL_DestroyRenderer(_renderer);
        if (_surface) SDL_FreeSurface(_surface);
    }
    SDL_Renderer* Renderer() const { return _renderer; }

private:
    SDL_Surface* _surface;
    SDL_Renderer* _renderer;
};

// One frame drawn: the scene's shapes meshed, sorted and rasterised, the world's labels and bars, and
// the interface, into a width x height software renderer (1080 x 1920 of game pixels scaled to fit).
void BM_DrawGameScene(benchmark::State& state)
{
    const std::uint32_t quiet = Engine::Log::AddSink([](Engine::LogLevel, std::string_view) {});
    {
        const int count = static_cast<int>(state.range(0));
        const int width = static_cast<int>(state.range(1));
        const int height = static_cast<int>(state.range(2));
        DrawnGame game(count);
        Offscreen target(width, height);
        Engine::FrameRenderer renderer(target.Renderer());
        if (!game.Ready() || !renderer.Ok())
            state.SkipWithError("the scene, the renderer or the font failed");
        for (auto _ : state)
            renderer.Draw(game.Runtime(), width, height);
        state.counters["shapes"] = static_cast<double>(renderer.ShapesDrawn());
        state.counters["triangles"] = static_cast<double>(renderer.TrianglesDrawn());
    }
    Engine::Log::RemoveSink(quiet);
}
BENCHMARK(BM_DrawGameScene)
    ->Args({100, 540, 960})
    ->Args({0, 540, 960})
    ->Args({100, 1080, 1920})
    ->Unit(benchmark::kMillisecond);
} // namespace
