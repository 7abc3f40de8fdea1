// The per-frame and per-event paths of the modules allocate nothing once warm: paying a reward into
// a wallet, scoring, dragging a volume slider, playing effects, handing out pooled objects.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/scene/SceneObject.h"
#include "modules/pool/SimplePool.h"
#include "modules/savevalues/SaveValueFloat.h"
#include "modules/scores/ScoreData.h"
#include "modules/sound/SoundData.h"
#include "modules/sound/SoundManager.h"
#include "modules/wallets/Wallet.h"
#include "tests/modules/shared/ModulesTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Loomwork::Modules;

namespace
{
// Has no behaviour of its own; it only gives GetNextObject a component type to ask for.
struct PooledItem : Engine::Component
{
};

class ModulesAllocationTest : public testing::Test
{
protected:
    // Allocations made by `work`, run once to warm up first.
    template <class F> std::size_t AllocationsOf(F&& work)
    {
        // The first pass lets buffers and lists grow to their working size, and only the second is
        // counted. `work` therefore has to be repeatable and ask for about the same room each
        // time.
        work();
        const std::size_t before = Testing::AllocationCount();
        work();
        return Testing::AllocationCount() - before;
    }

    ModulesTest::GameRun run;
    // Listeners add to this, so they do real work while capturing nothing but `this`.
    int seen = 0;
};
} // namespace

TEST_F(ModulesAllocationTest, WalletAndScoreChangesWithListeners)
{
    // Set-up and subscribing may allocate, so both are finished before AllocationsOf starts.
    WalletSystem::Wallet wallet;
    wallet.Setup();
    wallet.OnCurrentAmountChanged.Subscribe([this](int v) { seen += v; });
    wallet.OnWalletModified.Subscribe([this](WalletSystem::Wallet::WalletModifyData d)
                                      { seen += d.CurrentAmount; });
    ScoreSystem::ScoreData score;
    score.Setup();
    score.OnScoreModified.Subscribe([this](ScoreSystem::ScoreData::ScoreModifyData d)
                                    { seen += d.CurrentScore; });
    EXPECT_EQ(AllocationsOf(
                  [&]
                  {
                      // A round leaves the score 1 higher. The warm-up ends at 100 with a best of
                      // 101, and the measured pass opens with 102, so it still takes the new-best
                      // path instead of repeating old values.
                      for (int i = 0; i < 100; ++i)
                      {
                          wallet.Add(3);
                          wallet.TryRemove(1);
                          score.Add(2);
                          score.Remove(1);
                      }
                      wallet.ResetCurrentGameAmount();
                  }),
              0u);
}

TEST_F(ModulesAllocationTest, SliderDragOnASavedVolume)
{
    SaveValueSystem::SaveValueFloat volume;
    volume.Setup();
    volume.OnValueChanged.Subscribe([this](float v) { seen += v > 0.5f; });
    EXPECT_EQ(AllocationsOf(
                  [&]
                  {
                      // Asks for 0.00 up to 0.99. The measured pass starts by dropping from 0.99
                      // back to 0, so its steps are real changes too.
                      for (int i = 0; i < 100; ++i)
                          volume.SetValue(static_cast<float>(i) / 100.0f);
                  }),
              0u);
}

TEST_F(ModulesAllocationTest, EffectsPlayedByAssetAndByName)
{
    Engine::SceneObject& root = run.scene.CreateObject("Sound");
    auto& sfx = root.AddComponent<Engine::AudioSource>();
    auto& manager = root.AddComponent<SoundSystem::SoundManager>();
    SoundSystem::SoundData hit;
    hit.soundName = "Hit";
    // Built from samples in memory, so the test needs no sound file.
    hit.SetClip(Engine::AudioClip::FromSamples("Hit", 1, 8000, std::vector<float>(400, 0.1f)));
    manager.sfxAudioSource = &sfx;
    manager.allSounds = {&hit};
    manager.Setup(ModulesTest::Manager());
    Engine::SilentAudioBackend& silent = *run.runtime.Service<Engine::AudioSystem>().Silent();
    const auto plays = [&]
    {
        silent.ClearPlays(); // keeps the record list's room
        for (int i = 0; i < 20; ++i)
        {
            // Covers both routes to a play: the look-up by name and the direct use of the asset.
            manager.TryPlay("Hit");
            manager.PlaySound(&hit);
        }
        run.runtime.StepFrame();
    };
    EXPECT_EQ(AllocationsOf(plays), 0u);
    // 20 rounds of two plays make 40. The warm-up's plays are not included because the second pass
    // clears the record first.
    EXPECT_EQ(silent.PlayCount(), 40u);
}

TEST_F(ModulesAllocationTest, PooledObjectsHandedOutAndDespawned)
{
    Engine::SceneObject& root = run.scene.CreateObject("Pool");
    auto& pool = root.AddComponent<PoolSystem::SimplePool>();
    // Only 8 objects serve 100 rounds, so they must be reused; each is given back before the next
    // is requested.
    for (int i = 0; i < 8; ++i)
    {
        Engine::SceneObject& object = root.CreateChild("Item");
        object.AddComponent<PooledItem>();
        pool.pooledObjects.emplace_back(&object);
    }
    // Activation itself is the engine's business (its enable calls); the pool's turn and its
    // membership test are what is measured here.
    pool.DespawnAll();
    // Starts with the whole pool despawned, the same state in which a pass ends, so both passes do
    // the same work.
    EXPECT_EQ(AllocationsOf(
                  [&]
                  {
                      for (int i = 0; i < 100; ++i)
                          pool.Despawn(pool.GetNextObject<PooledItem>());
                  }),
              0u);
}
