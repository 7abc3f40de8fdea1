/*
 * Measures heap allocations while a full runtime starts, runs and completes tweens. One Workload
 * call warms the pools, after which the count taken before and after further calls must not
 * change. Each round has to finish its own tweens, because leftovers would make the next round
 * need more slots than the first one did. A second test shows that a capture too large for the
 * callback's inline storage costs one allocation.
 */
#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
// The program's counting operator new (one per test program, so shared with the audio suite).
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
struct Tally
{
    int completions = 0;
    int callbacks = 0;
    double weights = 0.0;
};

class TweenAllocationTest : public testing::Test
{
protected:
    // Must stay declared before scene, whose initialiser already uses it.
    Runtime runtime;
    Scene& scene = runtime.Scenes().CreateScene("Allocation");
    std::vector<SceneObject*> objects;
    // Tweens write into these elements by reference, so the vector gets its full size here and is
    // not resized later.
    std::vector<float> floats = std::vector<float>(256, 0.0f);
    Tally tally;

    TweenAllocationTest()
    {
        for (int i = 0; i < 64; ++i)
            objects.push_back(&scene.CreateObject("O" + std::to_string(i)));
    }

    // Everything a game does with tweens in a few frames: floats, transforms, punches, sequences
    // with callbacks, kills by target, completions, callbacks that start new tweens.
    void Workload()
    {
        Tally* t = &tally;
        const int round = tally.completions;
        for (std::size_t i = 0; i < floats.size(); ++i)
        {
            // Capture of 24 bytes: a pointer, an index and a double.
            const double weight = 0.5 * static_cast<double>(i);
            // Durations run from 0.05 to 0.11 s, and with the 0.02 s delay the slowest float ends
            // at 0.13 s, well within the frames stepped below.
            Tweens::Float(floats[i], 1.0f, 0.05f + 0.01f * static_cast<float>(i % 7))
                .SetEase(static_cast<Ease>(i % Easing::Count))
                .SetDelay(i % 3 == 0 ? 0.02f : 0.0f)
                .OnComplete([t, i, weight]
                            { t->completions += (i + static_cast<std::size_t>(weight)) > 0 ? 1 : 1; });
        }
        for (SceneObject* o : objects)
        {
            Transform& tr = o->GetTransform();
            Tweens::Move(tr, {1, 2, 3}, 0.1f).SetUnscaled(true);
            Tweens::PunchScale(tr, {0.1f, 0.1f, 0.1f}, 0.1f);
            // The local handle may go out of scope, since the engine keeps the sequence. Its
            // timeline is 0.05 + 0.02 + 0.05 = 0.12 s, and the scale tween begun on completion
            // adds 0.03 s.
            auto press = Tweens::Sequence();
            press.Append(Tweens::LocalMoveY(tr, -0.5f, 0.05f))
                .Join(Tweens::Rotate(tr, {0, 90, 0}, 0.05f))
                .AppendCallback([t] { ++t->callbacks; })
                .AppendInterval(0.02f)
                .Append(Tweens::LocalMoveY(tr, 0.0f, 0.05f))
                .OnComplete(
                    [t, &tr]
                    {
                        ++t->callbacks;
                        Tweens::ScaleZ(tr, 1.0f, 0.03f).SetFrom(0.6f); // started inside the update
                    });
        }
        Tweens::Sequence().OnComplete([t] { ++t->callbacks; });
        Tweens::Kill(&objects[0]->GetTransform());
        // Twenty frames make about 0.33 s, enough for the longest chain to end, so no tween is
        // carried into the next round.
        for (int frame = 0; frame < 20; ++frame)
            runtime.StepFrame(1.0f / 60.0f);
        EXPECT_GT(tally.completions, round);
    }
};
} // namespace

TEST_F(TweenAllocationTest, StartingRunningAndCompletingTweensAllocatesNothingOnceWarm)
{
    const std::size_t cold = Testing::AllocationCount();
    Workload(); // grows the pools
    EXPECT_GT(Testing::AllocationCount(), cold) << "the counter sees the pools grow";
    const std::size_t before = Testing::AllocationCount();
    Workload();
    Workload();
    // The baseline is taken after the first round, so whatever the pools needed to grow is left
    // out and two more rounds must fit in what is there.
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_EQ(Tweens::Engine()->ActiveCount(), 0u);
    EXPECT_GT(tally.callbacks, 0);
}

TEST_F(TweenAllocationTest, OnlyOversizedCapturesAllocate)
{
    struct Big
    {
        char bytes[64] = {};
    } big;
    float x = 0.0f;
    // Captures nothing, so this run only prepares the pool. The count below then shows the cost of
    // the capture alone.
    Tweens::Float(x, 1.0f, 0.1f).OnComplete([] {});
    runtime.StepFrame(0.2f); // warm

    const std::size_t before = Testing::AllocationCount();
    Tweens::Float(x, 1.0f, 0.1f).OnComplete([big] { (void)big; });
    EXPECT_EQ(Testing::AllocationCount() - before, 1u) << "a 64-byte capture goes to the heap";
    runtime.StepFrame(0.2f);
    EXPECT_EQ(x, 1.0f);
    // Checked at compile time: a pointer and a string together still fit without the heap.
    static_assert(TweenCallback::Fits<decltype(
                      [p = static_cast<void*>(nullptr), s = std::string()]
                      {
                          (void)p;
                          (void)s;
                      })>());
}
