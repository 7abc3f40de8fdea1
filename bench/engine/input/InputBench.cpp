#include "engine/input/Gestures.h"
#include "engine/input/Input.h"

#include <benchmark/benchmark.h>

namespace
{
// One frame of the event path: queue a finger's down, moves and up plus a key press, apply them and
// recognise the gestures, with a subscriber on every gesture event. Reported per frame.
void BM_InputAndGesturesFrame(benchmark::State& state)
{
    Engine::Input input;
    Engine::Gestures gestures;
    int seen = 0;
    for (auto* e : {&gestures.OnFingerDown, &gestures.OnFingerUp, &gestures.OnTap, &gestures.OnSwipe})
        e->Subscribe([&seen](const Engine::Finger& f) { seen += f.id + 1; });
    const int moves = static_cast<int>(state.range(0));
    double now = 0.0;
    for (auto _ : state)
    {
        input.PushPointerDown({500, 800});
        for (int i = 0; i < moves; ++i)
            input.PushPointerMove({500, 800.0f - static_cast<float>(i)});
        input.PushPointerUp({500, 800.0f - static_cast<float>(moves)});
        input.PushKeyDown(Engine::Key::Space);
        input.PushKeyUp(Engine::Key::Space);
        now += 1.0 / 60.0;
        input.BeginFrame();
        gestures.Update(input, now);
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations() * (moves + 4));
}
BENCHMARK(BM_InputAndGesturesFrame)->Arg(2)->Arg(64);

// A frame with nothing queued: the cost every frame pays while no one touches the screen.
void BM_InputIdleFrame(benchmark::State& state)
{
    Engine::Input input;
    Engine::Gestures gestures;
    input.PushPointerDown({1, 1}, 0);
    input.PushPointerDown({2, 2}, 1);
    double now = 0.0;
    for (auto _ : state)
    {
        now += 1.0 / 60.0;
        input.BeginFrame();
        gestures.Update(input, now);
        benchmark::DoNotOptimize(input.TouchCount());
    }
}
BENCHMARK(BM_InputIdleFrame);
} // namespace
